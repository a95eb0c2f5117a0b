// Rectangle arithmetic the layer shares: the GDI and USER functions, the
// surfaces' damage and the compositor.  Rectangles include their left and
// top edges and exclude their right and bottom ones.
#pragma once

#include <algorithm>

#include <windows.h>

namespace wpl {

inline bool RectEmpty(const RECT& rc) {
  return rc.left >= rc.right || rc.top >= rc.bottom;
}
// May come out empty (and then not normalized).
inline RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top),
              std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
// The smallest rectangle holding both; neither may be empty.
inline RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top),
              std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace wpl
