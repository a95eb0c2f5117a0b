/*
 * Checks a surface's size first, because the loops index both pixel arrays by the model's size,
 * and then each pixel's colour and damage.
 */
#include "compare.h"

#include "fuzz/finding.h"

void ComparePixels(const reference::Canvas& m, const wpl::Surface& s, int c,
                   const char* when) {
  if (s.cx != m.cx || s.cy != m.cy) {
    Finding("%s: surface %d is %dx%d, not %dx%d", when, c, s.cx, s.cy, m.cx,
            m.cy);
  }
  const RECT& dmg = s.rcDamage;
  for (int y = 0; y < m.cy; ++y) {
    const uint32_t* row = s.px.data() + static_cast<size_t>(y) * s.cx;
    for (int x = 0; x < m.cx; ++x) {
      const size_t i = static_cast<size_t>(y) * m.cx + x;
      if (row[x] != m.px[i]) {
        Finding("%s: surface %d pixel %d,%d is %06x, not %06x", when, c, x, y,
                row[x], m.px[i]);
      }
      // A changed pixel needs damage even when its colour is right, since a redraw guided by
      // damage would miss it.
      if (m.changed[i] &&
          !(x >= dmg.left && x < dmg.right && y >= dmg.top && y < dmg.bottom)) {
        Finding("%s: surface %d pixel %d,%d changed outside the damage", when,
                c, x, y);
      }
    }
  }
}
