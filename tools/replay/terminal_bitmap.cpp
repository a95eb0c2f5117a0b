#include "terminal_bitmap.h"

#include "app/fontmeasure.h"
#include "app/globals.h"
#include "wpl/surface_dc.h"
#include "terminal/termscreen.h"

TerminalBitmap::TerminalBitmap() {
  HDC hdc = CreateCompatibleDC(0);
  if (!hdc) return;
  MeasureSystemFont(hdc);

  const int cx = 2 * xMargin + SCREEN_COLS * cxChar;
  const int cy = 2 * yMargin + SCREEN_ROWS * cyLine;
  hbm_ = CreateBitmap(cx, cy, 1, 32, nullptr);
  if (!hbm_) {
    DeleteDC(hdc);
    return;
  }
  hdc_ = hdc;
  hbmOld_ = SelectObject(hdc_, hbm_);
  // A freshly shown terminal window: its white background, on which the
  // blank screen draws nothing else.
  PatBlt(hdc_, 0, 0, cx, cy, WHITENESS);
}

TerminalBitmap::~TerminalBitmap() {
  if (!hdc_) return;
  SelectObject(hdc_, hbmOld_);
  DeleteObject(hbm_);
  DeleteDC(hdc_);
}

const wpl::Surface& TerminalBitmap::Pixels() const {
  return *wpl::gdi::DCSurface(hdc_);
}
