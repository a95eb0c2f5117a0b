// The copy of the screen a display with a host window keeps while it shows
// the picture scaled: a scaled pixel needs its neighbours, which another
// band of the composition holds.  At 1:1 the host holds the one picture,
// and there is no copy.
#pragma once

#include "windows.h"
#include "wpl/surface.h"

namespace wpl {

class ScreenCopy {
 public:
  // Keeps a copy of a cx x cy screen while fScaled, none otherwise; true
  // when the copy was just made: it is black until the whole screen is
  // presented again.
  bool Follow(bool fScaled, int cx, int cy);
  bool Kept() const { return screen_.cx != 0; }
  const Surface& Screen() const { return screen_; }
  // Takes in the pixels presented for rcScreen (see DisplayBackend).
  void Take(const Surface& pixels, const RECT& rcScreen);

 private:
  Surface screen_;
};

}  // namespace wpl
