// The program's interpreter and screen model, fed as the terminal window
// feeds them on a timer tick, drawing on the headless terminal's bitmap or
// on a null DC.  Both go through the same feeding code, so they differ only
// in the pixels.
#pragma once

#include <windows.h>

#include <string_view>

#include "headless_terminal.h"

namespace zovbench {

class OurTerminal {
 public:
  enum class Drawing { Bitmap, None };

  explicit OurTerminal(Drawing drawing);
  ~OurTerminal();
  OurTerminal(const OurTerminal&) = delete;
  OurTerminal& operator=(const OurTerminal&) = delete;

  bool IsOpen() const { return hdc_ != 0; }
  void Feed(std::string_view bytes);

  // The screen model, which is program-wide: these read the last fed.
  static char CharAt(int row, int col);
  static int CursorRow();
  static int CursorCol();
  // What has been drawn on the bitmap; null on the null DC.
  const wpl::Surface* Pixels() const;

 private:
  HeadlessTerminal term_;  // the font's metrics and the start-up screen
  HDC hdcNull_ = 0;
  HDC hdc_ = 0;
};

}  // namespace zovbench
