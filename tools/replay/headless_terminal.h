// The terminal's screen drawn into memory instead of a window: a memory DC
// with a colour bitmap of 80 x 25 cells plus the margins, in the system
// font.  The screen model is program-wide, so one of these exists at a time.
#pragma once

#include <windows.h>

#include <string_view>

#include "terminal_bitmap.h"
#include "wpl/surface.h"

class HeadlessTerminal {
 public:
  // Measures the system font, makes the surface and puts the screen model
  // and the cursor in their start-up state.
  HeadlessTerminal();
  ~HeadlessTerminal();
  HeadlessTerminal(const HeadlessTerminal&) = delete;
  HeadlessTerminal& operator=(const HeadlessTerminal&) = delete;

  // False when the platform could not make the surface.
  bool IsOpen() const { return bitmap_.IsOpen(); }

  // Feeds the bytes as the terminal window feeds one timer tick's worth:
  // reduced to 7 bits, with the colours taken from the context first.
  void Feed(std::string_view bytes) { Feed(bitmap_.Dc(), bytes); }
  // The same drawing on another context (one that draws nothing, say).
  static void Feed(HDC hdc, std::string_view bytes);

  HDC Dc() const { return bitmap_.Dc(); }
  // What has been drawn so far.
  const wpl::Surface& Pixels() const { return bitmap_.Pixels(); }

 private:
  TerminalBitmap bitmap_;
};
