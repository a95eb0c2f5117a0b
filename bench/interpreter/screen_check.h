// The differential check of a stream: fed once to this terminal drawing on
// its bitmap and to libvterm, then compared on what both keep: each cell's
// character and the cursor, and with `pixels` the bitmaps of both of
// libvterm's painters against ours.
#pragma once

#include <string>
#include <string_view>

namespace zovbench {

struct ScreenCheck {
  int cellsDiffering = 0;
  bool cursorSame = true;
  // Over both painters' bitmaps.
  long pixelsDiffering = 0;
  // Where they first part, for the report; empty when they do not.
  std::string first;

  bool Same() const {
    return cellsDiffering == 0 && cursorSame && pixelsDiffering == 0;
  }
};

ScreenCheck CompareScreens(std::string_view bytes, bool pixels);

}  // namespace zovbench
