// Where a message box puts its icon, its text and its buttons, and how big
// its client area is.  Pure arithmetic; the caller measures the text.
#pragma once

#include <functional>
#include <vector>

#include "user/dialogs/dialog_units.h"
#include "windows.h"

namespace wpl::msgbox {

struct Extent {
  int cx = 0;
  int cy = 0;
};

struct LayoutInput {
  dlg::BaseUnits units;
  Extent icon;        // {0, 0} for a box without an icon
  int cxCaption = 0;  // width of the caption's text
  std::vector<int> buttonLabelWidths;
  Extent maxClient;  // the largest client area that fits on the screen
  // The size of the text word-wrapped to at most cxMax pixels: the width of
  // its widest line and the height of all its lines.
  std::function<Extent(int cxMax)> measureText;
};

struct Layout {
  Extent client;
  RECT icon{};  // empty when there is no icon
  RECT text{};
  std::vector<RECT> buttons;
};

Layout LayOut(const LayoutInput& in);

}  // namespace wpl::msgbox
