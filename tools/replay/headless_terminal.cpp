#include "headless_terminal.h"

#include "app/fontmeasure.h"
#include "app/globals.h"
#include "terminal/termscreen.h"
#include "wpl/surface_dc.h"

HeadlessTerminal::HeadlessTerminal() {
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
  TermResetScreen();
}

HeadlessTerminal::~HeadlessTerminal() {
  if (!hdc_) return;
  if (hdcTerm == hdc_) hdcTerm = 0;
  SelectObject(hdc_, hbmOld_);
  DeleteObject(hbm_);
  DeleteDC(hdc_);
}

void HeadlessTerminal::Feed(HDC hdc, std::string_view bytes) {
  hdcTerm = hdc;
  TermBeginBatch();
  for (char ch : bytes) TermProcessChar((BYTE)(ch & 0x7F));
  TermEndBatch();
}

const wpl::Surface& HeadlessTerminal::Pixels() const {
  return *wpl::gdi::DCSurface(hdc_);
}
