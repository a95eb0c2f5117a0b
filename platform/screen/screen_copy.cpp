#include "screen/screen_copy.h"

#include <cstring>

namespace wpl {

bool ScreenCopy::Follow(bool fScaled, int cx, int cy) {
  if (!fScaled) {
    screen_ = Surface();
    return false;
  }
  if (Kept()) return false;
  screen_.cx = cx;
  screen_.cy = cy;
  screen_.px.assign(static_cast<size_t>(cx) * cy, 0);
  return true;
}

void ScreenCopy::Take(const Surface& pixels, const RECT& rcScreen) {
  const RECT r = Intersection(rcScreen, screen_.Bounds());
  if (RectEmpty(r)) return;
  const size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
  for (int y = r.top; y < r.bottom; ++y) {
    std::memcpy(screen_.Row(y) + r.left,
                pixels.Row(y - rcScreen.top) + (r.left - rcScreen.left), bytes);
  }
}

}  // namespace wpl
