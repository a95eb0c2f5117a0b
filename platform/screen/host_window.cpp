/*
 * Fits the screen's picture into a host window and maps window points back to screen pixels.
 * PlaceScreen does the fitting for both a window's first size and its later layout, and
 * ScreenPointOf reverses the placement it returns.
 */
#include "screen/host_window.h"

#include <algorithm>

namespace wpl {

ScreenPlacement PlaceScreen(int cxScreen, int cyScreen, int cxWindow,
                            int cyWindow) {
  ScreenPlacement p;
  // A window without area counts as one pixel, so that the picture never has a zero side.
  cxWindow = std::max(cxWindow, 1);
  cyWindow = std::max(cyWindow, 1);
  if (cxWindow >= cxScreen && cyWindow >= cyScreen) {
    // The tighter axis decides: a 640 x 350 screen in a 1400 x 800 window gets scale 2, a 1280 x
    // 700 picture at (60, 50).
    int scale = std::min(cxWindow / cxScreen, cyWindow / cyScreen);
    p.cx = cxScreen * scale;
    p.cy = cyScreen * scale;
  } else if (static_cast<int64_t>(cxWindow) * cyScreen <=
             static_cast<int64_t>(cyWindow) * cxScreen) {
    // Width is the tighter side, found by cross-multiplying in 64 bits to avoid rounding and
    // overflow: 800 x 600 in 400 x 500 gives 400 x 300.
    p.cx = cxWindow;
    p.cy =
        std::max<int>(1, static_cast<int64_t>(cxWindow) * cyScreen / cxScreen);
  } else {
    p.cy = cyWindow;
    p.cx =
        std::max<int>(1, static_cast<int64_t>(cyWindow) * cxScreen / cyScreen);
  }
  p.x = (cxWindow - p.cx) / 2;
  p.y = (cyWindow - p.cy) / 2;
  return p;
}

HostSize HostWindowSize(int cxScreen, int cyScreen, int scale,
                        std::optional<HostSize> usable) {
  if (scale > 0 || !usable) {
    scale = std::max(scale, 1);
    return HostSize{cxScreen * scale, cyScreen * scale};
  }
  // A sixteenth of the height stays free: of 1080 rows 1013 are used, so a 640 x 350 screen starts
  // at 1280 x 700.
  ScreenPlacement fit =
      PlaceScreen(cxScreen, cyScreen, usable->cx, usable->cy - usable->cy / 16);
  return HostSize{fit.cx, fit.cy};
}

POINT ScreenPointOf(const ScreenPlacement& p, int cxScreen, int cyScreen,
                    int xWindow, int yWindow) {
  auto toScreen = [](int v, int origin, int picture, int screen) {
    // Multiplies before dividing to keep the fraction: at 2x with the picture at x = 60, window x
    // 63 is screen column 1. A placement not yet laid out has size 0, hence the divisor of at
    // least 1.
    int64_t s =
        (static_cast<int64_t>(v) - origin) * screen / std::max(picture, 1);
    return static_cast<int>(std::clamp<int64_t>(s, 0, screen - 1));
  };
  return POINT{toScreen(xWindow, p.x, p.cx, cxScreen),
               toScreen(yWindow, p.y, p.cy, cyScreen)};
}

std::string HostWindowJson(const char* driver, int x, int y, int cx, int cy,
                           const ScreenPlacement& p) {
  // Gives bare members without the enclosing braces, so that the caller can put them into an
  // object of its own.
  return std::string("\"driver\":\"") + (driver ? driver : "") +
         "\",\"window\":{\"x\":" + std::to_string(x) +
         ",\"y\":" + std::to_string(y) + ",\"cx\":" + std::to_string(cx) +
         ",\"cy\":" + std::to_string(cy) +
         "},\"picture\":{\"x\":" + std::to_string(p.x) +
         ",\"y\":" + std::to_string(p.y) + ",\"cx\":" + std::to_string(p.cx) +
         ",\"cy\":" + std::to_string(p.cy) + "}";
}

uint64_t HostWindowBackend::Now() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start_)
          .count());
}

}  // namespace wpl
