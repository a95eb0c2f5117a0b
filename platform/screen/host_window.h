// What every display with a window on a host desktop shares: where the
// screen lies in the host window, the window's first size, and the few
// calls beyond DisplayBackend that the program's host makes on such a
// display.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "screen/backend.h"

namespace wpl {

// Where the screen lies in the host window: the scaled picture fills
// (x, y, cx, cy) of the window, the rest is a black border.
struct ScreenPlacement {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

// Whole multiples of the screen when it fits (crisp pixels), otherwise the
// largest picture of the same proportions (its pixels averaged from the
// screen's); centred in the window either way.
ScreenPlacement PlaceScreen(int cxScreen, int cyScreen, int cxWindow,
                            int cyWindow);

struct HostSize {
  int cx = 0;
  int cy = 0;
};

// The host window's first size: the screen times `scale`, or with scale 0
// the largest whole multiple that the host display's usable area holds (a
// 4K display starts at 2x), a title bar's height left free, or a smaller
// picture of the same proportions where not even 1:1 fits; 1:1 when the
// usable area is not known.
HostSize HostWindowSize(int cxScreen, int cyScreen, int scale,
                        std::optional<HostSize> usable);

// The screen pixel under a point of the host window; points on the border
// go to the nearest edge pixel.
POINT ScreenPointOf(const ScreenPlacement& p, int cxScreen, int cyScreen,
                    int xWindow, int yWindow);

// The JSON members the probe interface gives for a host window: the video
// driver, the window on the host's screen and the picture inside it.
std::string HostWindowJson(const char* driver, int x, int y, int cx, int cy,
                           const ScreenPlacement& picture);

class HostWindowBackend : public DisplayBackend {
 public:
  // Milliseconds since the display opened.
  uint64_t Now() override;
  // The host window's icon on the host desktop.
  // `argb` holds cx x cy pixels, 0xAARRGGBB, row-major from the top.
  virtual void SetIcon(int cx, int cy, std::span<const uint32_t> argb) = 0;
  // The host window as JSON members (see HostWindowJson).
  virtual std::string DescribeJson() = 0;

 private:
  const std::chrono::steady_clock::time_point start_ =
      std::chrono::steady_clock::now();
};

}  // namespace wpl
