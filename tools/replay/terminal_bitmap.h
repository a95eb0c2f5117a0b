// A memory DC with a colour bitmap of 80 x 25 cells of the system font plus
// the margins, white: what the terminal window shows, kept in memory.
// Measuring the font sets the program's cell and margin sizes.
#pragma once

#include <windows.h>

#include "wpl/surface.h"

class TerminalBitmap {
 public:
  TerminalBitmap();
  ~TerminalBitmap();
  TerminalBitmap(const TerminalBitmap&) = delete;
  TerminalBitmap& operator=(const TerminalBitmap&) = delete;

  // False when the platform could not make the surface.
  bool IsOpen() const { return hdc_ != 0; }
  HDC Dc() const { return hdc_; }
  const wpl::Surface& Pixels() const;

 private:
  HDC hdc_ = 0;
  HBITMAP hbm_ = 0;
  HANDLE hbmOld_ = 0;
};
