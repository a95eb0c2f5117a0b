// The rectangle arithmetic of USER.  Rectangles include their left and top
// edges and exclude their right and bottom ones.

#include <windows.h>

#include "wpl/rect_ops.h"

using wpl::Intersection;
using wpl::RectEmpty;
using wpl::Union;

void SetRect(LPRECT lpRect, int left, int top, int right, int bottom) {
  if (lpRect) *lpRect = RECT{left, top, right, bottom};
}

void SetRectEmpty(LPRECT lpRect) {
  if (lpRect) *lpRect = RECT{0, 0, 0, 0};
}

void OffsetRect(LPRECT lpRect, int dx, int dy) {
  if (!lpRect) return;
  lpRect->left += dx;
  lpRect->right += dx;
  lpRect->top += dy;
  lpRect->bottom += dy;
}

// Both sides move, so the width changes by twice dx: 10 wide with dx 3 becomes 16. Negative
// amounts shrink, and edges may cross, as nothing here stops them.
void InflateRect(LPRECT lpRect, int dx, int dy) {
  if (!lpRect) return;
  lpRect->left -= dx;
  lpRect->right += dx;
  lpRect->top -= dy;
  lpRect->bottom += dy;
}

BOOL IntersectRect(LPRECT lpDest, const RECT* lpSrc1, const RECT* lpSrc2) {
  if (!lpDest || !lpSrc1 || !lpSrc2) return FALSE;
  // Worked out in a local first, so lpDest may be one of the sources.
  const RECT r = Intersection(*lpSrc1, *lpSrc2);
  if (RectEmpty(r)) {
    *lpDest = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *lpDest = r;
  return TRUE;
}

void UnionRect(LPRECT lpDest, const RECT* lpSrc1, const RECT* lpSrc2) {
  if (!lpDest || !lpSrc1 || !lpSrc2) return;
  // An empty rectangle adds nothing to the union.
  if (RectEmpty(*lpSrc1) || RectEmpty(*lpSrc2)) {
    // A copy, for the same reason as in IntersectRect. If both are empty the result is all zeros,
    // whatever their edges were.
    const RECT r = RectEmpty(*lpSrc1) ? *lpSrc2 : *lpSrc1;
    *lpDest = RectEmpty(r) ? RECT{0, 0, 0, 0} : r;
    return;
  }
  *lpDest = Union(*lpSrc1, *lpSrc2);
}

BOOL IsRectEmpty(const RECT* lpRect) { return !lpRect || RectEmpty(*lpRect); }

// With edges 0 and 10, x = 0 and x = 9 are inside and x = 10 is not, so adjoining rectangles never
// share a point.
BOOL PtInRect(const RECT* lpRect, POINT pt) {
  return lpRect && pt.x >= lpRect->left && pt.x < lpRect->right &&
         pt.y >= lpRect->top && pt.y < lpRect->bottom;
}

void CopyRect(LPRECT lpDest, const RECT* lpSrc) {
  if (lpDest && lpSrc) *lpDest = *lpSrc;
}

// Compares edges alone, so two empty rectangles with different edges are unequal; a null pointer
// gives FALSE, even against another null.
BOOL EqualRect(const RECT* lpRect1, const RECT* lpRect2) {
  return lpRect1 && lpRect2 && lpRect1->left == lpRect2->left &&
         lpRect1->top == lpRect2->top && lpRect1->right == lpRect2->right &&
         lpRect1->bottom == lpRect2->bottom;
}
