// The GDI object calls: stock objects, brushes, pens, selecting, deleting
// and describing objects.
#include <algorithm>
#include <cstring>
#include <string>

#include "gdi/bitmaps.h"
#include "gdi/device_context.h"
#include "gdi/gdi_internal.h"
#include "gdi/object_table.h"
#include "gdi/system_font.h"

using namespace wpl::gdi;

namespace {

// Selects h into one slot of the DC's state and returns what was there.
HGDIOBJ Swap(HDC hdc, HGDIOBJ& slot, HGDIOBJ h) {
  // The new object is retained before the old one is released, so reselecting the same object
  // takes its count from 1 to 2 and back to 1, without passing through zero and losing a bitmap's
  // owner.
  Retain(h, hdc);
  const HGDIOBJ old = slot;
  slot = h;
  Release(old);
  return old;
}

// A null buffer asks for the size needed. Otherwise the count is held between 0 and the
// structure's size: 4 copies the first four bytes and returns 4, and a negative count copies
// nothing.
template <class T>
int CopyOut(const T& value, int nCount, LPVOID lpObject) {
  if (!lpObject) return static_cast<int>(sizeof(T));
  const int n = std::clamp(nCount, 0, static_cast<int>(sizeof(T)));
  std::memcpy(lpObject, &value, n);
  return n;
}

}  // namespace

HANDLE GetStockObject(int nIndex) {
  // Stock would hand out the default bitmap for index 17, which is internal to this layer, so it
  // is refused here.
  return nIndex == kDefaultBitmap ? 0 : Objects().Stock(nIndex);
}

HBRUSH CreateSolidBrush(DWORD crColor) {
  return Objects().Add(Object{Brush{crColor, false}});
}

HPEN CreatePen(int nPenStyle, int nWidth, DWORD crColor) {
  if (nPenStyle != PS_SOLID && nPenStyle != PS_DASH && nPenStyle != PS_DOT &&
      nPenStyle != PS_NULL) {
    return 0;
  }
  // Styled lines are one pixel wide, as Windows draws them.
  if (nPenStyle == PS_DASH || nPenStyle == PS_DOT) nWidth = 1;
  // A width of zero or less becomes 1.
  return Objects().Add(Object{Pen{nPenStyle, std::max(nWidth, 1), crColor}});
}

// The object's type picks the slot, and the handle returned is the one it displaces, which the
// caller can select again later. A return of 0 from the checks leaves the DC's state as it was.
HANDLE SelectObject(HDC hDC, HANDLE hObject) {
  DC* dc = FindDC(hDC);
  Object* o = Objects().Find(hObject);
  if (!dc || !o) return 0;
  DCState& st = dc->state;
  if (std::holds_alternative<Brush>(o->body)) {
    return Swap(hDC, st.hBrush, hObject);
  }
  if (std::holds_alternative<Pen>(o->body)) {
    return Swap(hDC, st.hPen, hObject);
  }
  if (std::holds_alternative<Font>(o->body)) {
    return Swap(hDC, st.hFont, hObject);
  }
  if (auto* bm = std::get_if<Bitmap>(&o->body)) {
    // A bitmap is the target of one memory DC at a time.
    if (!dc->memory || (bm->hdcOwner && bm->hdcOwner != hDC)) return 0;
    const HGDIOBJ old = Swap(hDC, st.hBitmap, hObject);
    // The DC draws straight into the surface held inside the Bitmap object, so that object must
    // outlive the selection; the reference taken by Swap makes DeleteObject refuse it meanwhile.
    dc->surface = &bm->surface;
    dc->mono = bm->mono;
    // The old clip was in the former bitmap's coordinates and could reach past this one, so it
    // restarts as the whole surface.
    st.rcClip = bm->surface.Bounds();
    return old;
  }
  return 0;  // a DC is not selectable
}

// The order of the tests matters: a stock object reports success even while selected, because it
// is recognised before the reference count is looked at.
BOOL DeleteObject(HANDLE hObject) {
  Object* o = Objects().Find(hObject);
  if (!o || std::holds_alternative<DC>(o->body)) return FALSE;
  if (o->stock) return TRUE;      // stock objects outlive every program
  if (o->refs > 0) return FALSE;  // still selected into a DC
  Objects().Remove(hObject);
  return TRUE;
}

int GetObject(HANDLE hObject, int nCount, LPVOID lpObject) {
  Object* o = Objects().Find(hObject);
  if (!o) return 0;
  if (auto* br = std::get_if<Brush>(&o->body)) {
    const LOGBRUSH lb{static_cast<UINT>(br->hollow ? BS_NULL : BS_SOLID),
                      br->hollow ? 0 : br->color, 0};
    return CopyOut(lb, nCount, lpObject);
  }
  if (auto* pen = std::get_if<Pen>(&o->body)) {
    const LOGPEN lp{static_cast<UINT>(pen->style), POINT{pen->width, 0},
                    pen->color};
    return CopyOut(lp, nCount, lpObject);
  }
  if (std::holds_alternative<Font>(o->body)) {
    const FontMetrics& fm = SystemFontMetrics();
    LOGFONT lf{};
    lf.lfHeight = fm.cyCell;
    lf.lfWidth = fm.cxCell;
    lf.lfWeight = fm.weight;
    lf.lfPitchAndFamily = kFixedPitchModern;
    const std::string& face = SystemFontFace();
    // The structure starts zeroed and the last character is never written, so a name cut to fit
    // still ends in a null.
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CopyOut(lf, nCount, lpObject);
  }
  if (auto* bm = std::get_if<Bitmap>(&o->body)) {
    BITMAP b{};
    b.bmWidth = bm->surface.cx;
    b.bmHeight = bm->surface.cy;
    b.bmWidthBytes = BitmapRowBytes(*bm);
    b.bmPlanes = 1;
    b.bmBitsPixel = bm->mono ? 1 : 32;
    return CopyOut(b, nCount, lpObject);
  }
  return 0;
}
