// Filling and framing a rectangle with a plain colour, the brush made for
// the one call and deleted after it.
#pragma once

#include "windows.h"

namespace wpl::user {

inline void FillSolid(HDC hdc, const RECT& rc, COLORREF cr) {
  HBRUSH hbr = CreateSolidBrush(cr);
  FillRect(hdc, &rc, hbr);
  DeleteObject(hbr);
}

inline void FrameSolid(HDC hdc, const RECT& rc, COLORREF cr) {
  HBRUSH hbr = CreateSolidBrush(cr);
  FrameRect(hdc, &rc, hbr);
  DeleteObject(hbr);
}

}  // namespace wpl::user
