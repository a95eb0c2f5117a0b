// The screen the terminal window must show, worked out apart from the
// program: every byte the host sent fed through the interpreter onto a
// surface in memory, in one batch per look instead of the program's timer
// ticks, with no serial line, window, caret or desktop in between.
#pragma once

#include <string>
#include <string_view>

#include "headless_terminal.h"
#include "terminal_bitmap.h"
#include "tree_reading.h"
#include "wpl/surface.h"

namespace soak {

using e2e::Box;

class TerminalReference {
 public:
  TerminalReference() = default;
  bool IsOpen() const { return drawn_.IsOpen() && repainted_.IsOpen(); }

  void Feed(std::string_view bytes) { drawn_.Feed(bytes); }
  // A terminal window opened again starts reading sequences afresh; the
  // screen itself is kept.
  void Reopened();

  // Whether the client area (`client`, in screen coordinates) of `screen`
  // shows the screen model; else the first difference in `*pWhy`.  A pixel
  // may show either what drawing as the bytes came left there or what a
  // repaint of the model's characters leaves there (a repaint keeps no
  // video attributes).  The caret's cell is left out.
  bool Shows(const wpl::Surface& screen, const Box& client, std::string* pWhy);

  const wpl::Surface& Drawn() const { return drawn_.Pixels(); }
  const wpl::Surface& Repainted() const { return repainted_.Pixels(); }

 private:
  void Repaint();

  HeadlessTerminal drawn_;
  TerminalBitmap repainted_;
};

}  // namespace soak
