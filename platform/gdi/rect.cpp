// The rectangle arithmetic of USER.  Rectangles include their left and top
// edges and exclude their right and bottom ones.
#include <algorithm>

#include <windows.h>

namespace {

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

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

void InflateRect(LPRECT lpRect, int dx, int dy) {
  if (!lpRect) return;
  lpRect->left -= dx;
  lpRect->right += dx;
  lpRect->top -= dy;
  lpRect->bottom += dy;
}

BOOL IntersectRect(LPRECT lpDest, const RECT* lpSrc1, const RECT* lpSrc2) {
  if (!lpDest || !lpSrc1 || !lpSrc2) return FALSE;
  const RECT r{std::max(lpSrc1->left, lpSrc2->left),
               std::max(lpSrc1->top, lpSrc2->top),
               std::min(lpSrc1->right, lpSrc2->right),
               std::min(lpSrc1->bottom, lpSrc2->bottom)};
  if (Empty(r)) {
    *lpDest = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *lpDest = r;
  return TRUE;
}

void UnionRect(LPRECT lpDest, const RECT* lpSrc1, const RECT* lpSrc2) {
  if (!lpDest || !lpSrc1 || !lpSrc2) return;
  // An empty rectangle adds nothing to the union.
  if (Empty(*lpSrc1) || Empty(*lpSrc2)) {
    const RECT r = Empty(*lpSrc1) ? *lpSrc2 : *lpSrc1;
    *lpDest = Empty(r) ? RECT{0, 0, 0, 0} : r;
    return;
  }
  *lpDest = RECT{std::min(lpSrc1->left, lpSrc2->left),
                 std::min(lpSrc1->top, lpSrc2->top),
                 std::max(lpSrc1->right, lpSrc2->right),
                 std::max(lpSrc1->bottom, lpSrc2->bottom)};
}

BOOL IsRectEmpty(const RECT* lpRect) { return !lpRect || Empty(*lpRect); }

BOOL PtInRect(const RECT* lpRect, POINT pt) {
  return lpRect && pt.x >= lpRect->left && pt.x < lpRect->right &&
         pt.y >= lpRect->top && pt.y < lpRect->bottom;
}

void CopyRect(LPRECT lpDest, const RECT* lpSrc) {
  if (lpDest && lpSrc) *lpDest = *lpSrc;
}

BOOL EqualRect(const RECT* lpRect1, const RECT* lpRect2) {
  return lpRect1 && lpRect2 && lpRect1->left == lpRect2->left &&
         lpRect1->top == lpRect2->top && lpRect1->right == lpRect2->right &&
         lpRect1->bottom == lpRect2->bottom;
}
