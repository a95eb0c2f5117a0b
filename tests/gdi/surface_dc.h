// A surface with a DC on it, freed at the end of the test.
#pragma once

#include <windows.h>

#include "gdi/gdi_internal.h"
#include "wpl/surface.h"

struct SurfaceDC {
  wpl::Surface surface;
  HDC hdc;

  SurfaceDC(int cx, int cy, uint32_t fill = 0xFFFFFF, POINT origin = {0, 0})
      : surface(cx, cy, fill),
        hdc(wpl::gdi::CreateSurfaceDC(&surface, origin, surface.Bounds())) {
    surface.TakeDamage();
  }
  ~SurfaceDC() { wpl::gdi::FreeSurfaceDC(hdc); }
  SurfaceDC(const SurfaceDC&) = delete;
  SurfaceDC& operator=(const SurfaceDC&) = delete;

  uint32_t At(int x, int y) const { return surface.At(x, y); }
  // Pixels of rc that differ from `pixel`.
  int CountNot(const RECT& rc, uint32_t pixel) const {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
      for (int x = rc.left; x < rc.right; ++x) n += At(x, y) != pixel;
    }
    return n;
  }
  int Count(const RECT& rc, uint32_t pixel) const {
    return (rc.right - rc.left) * (rc.bottom - rc.top) - CountNot(rc, pixel);
  }
};

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right &&
         a.bottom == b.bottom;
}
