// The screen's picture in a host window, as both host-window displays keep
// it: where it lies, how it is scaled, and the copy of the screen kept
// while it is scaled.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "screen/host_window.h"
#include "screen/picture_scaler.h"
#include "screen/screen_copy.h"
#include "windows.h"
#include "wpl/surface.h"

namespace wpl {

class HostPicture {
 public:
  HostPicture(int cxScreen, int cyScreen)
      : cxScreen_(cxScreen), cyScreen_(cyScreen) {}

  int CxScreen() const { return cxScreen_; }
  int CyScreen() const { return cyScreen_; }
  const ScreenPlacement& Placement() const { return placement_; }
  bool Scaled() const {
    return placement_.cx != cxScreen_ || placement_.cy != cyScreen_;
  }
  // The screen pixel under a point of the host window.
  POINT ScreenPoint(int xWindow, int yWindow) const {
    return ScreenPointOf(placement_, cxScreen_, cyScreen_, xWindow, yWindow);
  }

  // Lays the picture out in a cxWindow x cyWindow window; true when the
  // copy was just made: it is black until the whole screen is presented
  // again.
  bool Place(int cxWindow, int cyWindow);

  // A part of the picture and the pixels it is made from: source's (0, 0)
  // lies at sourceAt on the screen.
  struct Piece {
    const Surface* source = nullptr;
    POINT sourceAt{0, 0};
    RECT rcPicture{0, 0, 0, 0};
  };
  // The part a band presented for rcScreen shows (see DisplayBackend), or
  // none when the band lies off the screen.  At 1:1 it is made from the
  // band; scaled, from the copy, which takes the band in first.
  std::optional<Piece> Present(const Surface& pixels, const RECT& rcScreen);
  // The part that shows rcScreen again, from the copy; only while scaled.
  Piece FromCopy(const RECT& rcScreen) const;
  // Makes the piece's rows top to bottom; each goes to row(y, px) with its
  // pixels (0x00RRGGBB) from rcPicture.left on, valid during the call.
  void Draw(const Piece& piece,
            const std::function<void(int y, const uint32_t* px)>& row);

 private:
  const int cxScreen_;
  const int cyScreen_;
  ScreenPlacement placement_;
  PictureScaler scaler_;
  // At 1:1 none: the host holds the one picture.
  ScreenCopy copy_;
};

}  // namespace wpl
