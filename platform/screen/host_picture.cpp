/*
 * Chooses whether the window is painted straight from a presented band or from a scaled copy of
 * the screen. Place has to come first and again at each new window size, since the scaler and that
 * choice both follow from its placement.
 */
#include "screen/host_picture.h"

namespace wpl {

bool HostPicture::Place(int cxWindow, int cyWindow) {
  placement_ = PlaceScreen(cxScreen_, cyScreen_, cxWindow, cyWindow);
  scaler_ = PictureScaler(cxScreen_, cyScreen_, placement_.cx, placement_.cy);
  return copy_.Follow(Scaled(), cxScreen_, cyScreen_);
}

std::optional<HostPicture::Piece> HostPicture::Present(const Surface& pixels,
                                                       const RECT& rcScreen) {
  const RECT r = Intersection(rcScreen, RECT{0, 0, cxScreen_, cyScreen_});
  if (RectEmpty(r)) return std::nullopt;
  // sourceAt keeps the unclipped corner: for a band starting at x = -5, screen column 0 is read
  // from the band's column 5.
  if (!Scaled()) return Piece{&pixels, POINT{rcScreen.left, rcScreen.top}, r};
  copy_.Take(pixels, rcScreen);
  return FromCopy(r);
}

HostPicture::Piece HostPicture::FromCopy(const RECT& rcScreen) const {
  return Piece{&copy_.Screen(), POINT{0, 0}, scaler_.PictureRect(rcScreen)};
}

void HostPicture::Draw(
    const Piece& piece,
    const std::function<void(int y, const uint32_t* px)>& row) {
  const RECT& rc = piece.rcPicture;
  if (Scaled()) {
    scaler_.Draw(*piece.source, rc, row);
    return;
  }
  for (int y = rc.top; y < rc.bottom; ++y) {
    row(y,
        piece.source->Row(y - piece.sourceAt.y) + rc.left - piece.sourceAt.x);
  }
}

}  // namespace wpl
