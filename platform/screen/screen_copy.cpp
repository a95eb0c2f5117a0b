/*
 * Holds a surface while the picture is scaled and blits each presented band into it.
 */
#include "screen/screen_copy.h"

namespace wpl {

bool ScreenCopy::Follow(bool fScaled, int cx, int cy) {
  if (!fScaled) {
    screen_ = Surface();
    return false;
  }
  // A copy already made keeps its pixels and its first size.
  if (Kept()) return false;
  screen_ = Surface(cx, cy, 0);
  return true;
}

void ScreenCopy::Take(const Surface& pixels, const RECT& rcScreen) {
  screen_.Blit(rcScreen.left, rcScreen.top, pixels,
               RECT{0, 0, rcScreen.right - rcScreen.left,
                    rcScreen.bottom - rcScreen.top});
}

}  // namespace wpl
