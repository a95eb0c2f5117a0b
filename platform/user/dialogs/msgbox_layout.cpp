/*
 * Works out a message box from the inside outwards: the button size first, then the width left for
 * the text, the measured text, the client area, and last the rectangles centred in it. Dialog
 * units are turned into pixels before they enter a sum. The caller's measureText must be set, as
 * it is called once without a check. Button rectangles come out in the order of the label widths,
 * so the caller can pair them by index.
 */
#include "user/dialogs/msgbox_layout.h"

#include <algorithm>

namespace wpl::msgbox {

Layout LayOut(const LayoutInput& in) {
  using dlg::DuToPixelsX;
  using dlg::DuToPixelsY;
  const int cxMargin = DuToPixelsX(8, in.units);
  const int cyMargin = DuToPixelsY(6, in.units);
  const int cxIconGap = in.icon.cx > 0 ? DuToPixelsX(8, in.units) : 0;
  const int cxButtonGap = DuToPixelsX(8, in.units);
  const int cyButton = DuToPixelsY(14, in.units);

  int cxWidestLabel = 0;
  for (int cx : in.buttonLabelWidths)
    cxWidestLabel = std::max(cxWidestLabel, cx);
  const int cxButton = std::max(DuToPixelsX(32, in.units),
                                cxWidestLabel + DuToPixelsX(8, in.units));
  const int nButtons = static_cast<int>(in.buttonLabelWidths.size());
  const int cxButtons =
      nButtons * cxButton + std::max(0, nButtons - 1) * cxButtonGap;

  // Long texts wrap at five eighths of the screen, so a box never grows into
  // a band across the whole screen.
  const int cxIconPart = in.icon.cx + cxIconGap;
  // With a 640 pixel client, 16 pixel margins and an icon part of 48 this is 400 - 32 - 48 = 320.
  // On a tiny screen the difference can turn negative, and units.x takes its place.
  const int cxTextMax =
      std::max(in.units.x, in.maxClient.cx * 5 / 8 - 2 * cxMargin - cxIconPart);
  Extent text = in.measureText(cxTextMax);
  // A word too long to wrap may measure wider than the limit, so the result is cut to it.
  text.cx = std::min(text.cx, cxTextMax);
  const int cyTextMax = std::max(0, in.maxClient.cy - 3 * cyMargin - cyButton);
  text.cy = std::min(text.cy, cyTextMax);

  const int cxContent = cxIconPart + text.cx;
  const int cyContent = std::max(text.cy, in.icon.cy);
  Layout out;
  out.client.cx =
      std::min(in.maxClient.cx,
               2 * cxMargin + std::max({cxContent, cxButtons, in.cxCaption}));
  out.client.cy = 3 * cyMargin + cyContent + cyButton;

  // Icon and text are centred as one group, but do not start left of the margin.
  const int xContent = std::max(cxMargin, (out.client.cx - cxContent) / 2);
  if (in.icon.cx > 0) {
    int top = cyMargin + (cyContent - in.icon.cy) / 2;
    out.icon = RECT{xContent, top, xContent + in.icon.cx, top + in.icon.cy};
  }
  const int xText = xContent + cxIconPart;
  const int yText = cyMargin + (cyContent - text.cy) / 2;
  out.text = RECT{xText, yText, xText + text.cx, yText + text.cy};

  const int yButtons = 2 * cyMargin + cyContent;
  int x = (out.client.cx - cxButtons) / 2;
  for (int i = 0; i < nButtons; ++i) {
    out.buttons.push_back(RECT{x, yButtons, x + cxButton, yButtons + cyButton});
    x += cxButton + cxButtonGap;
  }
  return out;
}

}  // namespace wpl::msgbox
