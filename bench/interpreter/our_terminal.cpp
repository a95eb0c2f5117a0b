/*
 * Chooses the device context that bytes are interpreted on: the headless terminal's bitmap or a
 * null DC of its own.
 */
#include "our_terminal.h"

#include "terminal/termscreen.h"
#include "wpl/surface_dc.h"

namespace zovbench {

OurTerminal::OurTerminal(Drawing drawing) {
  if (!term_.IsOpen()) return;
  if (drawing == Drawing::None) {
    hdcNull_ = wpl::gdi::CreateNullDC();
    hdc_ = hdcNull_;
  } else {
    hdc_ = term_.Dc();
  }
}

OurTerminal::~OurTerminal() {
  // The program-wide hdcTerm may still name this context, which is about to go, so it is cleared
  // first.
  if (hdcTerm == hdc_) hdcTerm = 0;
  if (hdcNull_) wpl::gdi::FreeSurfaceDC(hdcNull_);
}

void OurTerminal::Feed(std::string_view bytes) {
  HeadlessTerminal::Feed(hdc_, bytes);
}

char OurTerminal::CharAt(int row, int col) { return achScreen[row][col]; }
int OurTerminal::CursorRow() { return nRow; }
int OurTerminal::CursorCol() { return nCol; }

const wpl::Surface* OurTerminal::Pixels() const {
  return hdcNull_ ? nullptr : &term_.Pixels();
}

}  // namespace zovbench
