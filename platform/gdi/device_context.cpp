/*
 * Creates, saves, restores and frees device contexts, which live in the object table, and maps
 * logical rectangles onto their surfaces. A memory DC draws on the surface of its selected bitmap,
 * any other on a surface its creator passes in. The state names its objects by handle, and each
 * copy of it, current or saved, is matched by one RetainState and one ReleaseState; code that
 * copies or drops a state must keep that balance.
 */
#include "gdi/device_context.h"

#include <algorithm>
#include <utility>

#include "gdi/gdi_internal.h"

namespace wpl::gdi {

namespace {

DCState DefaultState() {
  DCState st;
  st.hBrush = Objects().Stock(WHITE_BRUSH);
  st.hPen = Objects().Stock(BLACK_PEN);
  st.hFont = Objects().Stock(SYSTEM_FONT);
  return st;
}

// Points a memory DC at the surface of the bitmap its state selects.
void AttachBitmap(DC& dc) {
  // The DC keeps a bare pointer into the bitmap object, so this has to run again whenever hBitmap
  // changes, as RestoreDC does.
  Bitmap* bm = Objects().FindAs<Bitmap>(dc.state.hBitmap);
  dc.surface = &bm->surface;
  dc.mono = bm->mono;
}

HDC AddDC(DC dc) {
  const HDC hdc = Objects().Add(Object{std::move(dc)});
  // The state is retained only once the DC has a handle, and is read back through the table
  // because dc has been moved from.
  if (hdc) RetainState(FindDC(hdc)->state, hdc);
  return hdc;
}

void FreeDC(HDC hdc) {
  DC* dc = FindDC(hdc);
  ReleaseState(dc->state);
  // Saves never restored still hold their objects, so they are released along with the current
  // state.
  for (const DCState& st : dc->saved) ReleaseState(st);
  Objects().Remove(hdc);
}

}  // namespace

RECT ClippedToSurface(const DC& dc, const RECT& rc) {
  // The clip is in surface coordinates, so the origin is added before cutting: with origin (10,
  // 20), {0, 0, 5, 5} becomes {10, 20, 15, 25}.
  const RECT r{rc.left + dc.origin.x, rc.top + dc.origin.y,
               rc.right + dc.origin.x, rc.bottom + dc.origin.y};
  return Intersection(r, SurfaceClip(dc));
}

const Brush& SelectedBrush(const DC& dc) {
  return *Objects().FindAs<Brush>(dc.state.hBrush);
}

const Pen& SelectedPen(const DC& dc) {
  return *Objects().FindAs<Pen>(dc.state.hPen);
}

// The DC only borrows s, which must outlive it; FreeSurfaceDC frees the DC and not the surface.
HDC CreateSurfaceDC(Surface* s, POINT origin, const RECT& rcClip) {
  DC dc{false, s, false, origin, DefaultState(), {}};
  dc.state.rcClip = rcClip;
  return AddDC(std::move(dc));
}

HDC CreateNullDC() {
  // One surface serves every null DC: it has no pixels, and nothing sizes it.
  static Surface noPixels;
  return CreateSurfaceDC(&noPixels, POINT{0, 0}, RECT{0, 0, 0, 0});
}

void SetDCClip(HDC hdc, const RECT& rcClip) {
  if (DC* dc = FindDC(hdc); dc && !dc->memory) dc->state.rcClip = rcClip;
}

void FreeSurfaceDC(HDC hdc) {
  if (DC* dc = FindDC(hdc); dc && !dc->memory) FreeDC(hdc);
}

Surface* DCSurface(HDC hdc) {
  DC* dc = FindDC(hdc);
  return dc ? dc->surface : nullptr;
}

}  // namespace wpl::gdi

using namespace wpl::gdi;

HDC CreateCompatibleDC(HDC hDC) {
  // A null hDC is accepted; any other must be a live DC, though nothing is taken from it.
  if (hDC && !FindDC(hDC)) return 0;
  DC dc{true, nullptr, true, POINT{0, 0}, DefaultState(), {}};
  dc.state.hBitmap = Objects().Stock(kDefaultBitmap);
  AttachBitmap(dc);
  // There is no surface to take bounds from until AttachBitmap has run.
  dc.state.rcClip = dc.surface->Bounds();
  return AddDC(std::move(dc));
}

BOOL DeleteDC(HDC hDC) {
  DC* dc = FindDC(hDC);
  if (!dc || !dc->memory) return FALSE;
  FreeDC(hDC);
  return TRUE;
}

int SaveDC(HDC hDC) {
  DC* dc = FindDC(hDC);
  if (!dc) return 0;
  RetainState(dc->state, hDC);
  dc->saved.push_back(dc->state);
  // The depth after the push is the level that RestoreDC takes, counted from 1.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hDC, int nSavedDC) {
  DC* dc = FindDC(hDC);
  if (!dc) return FALSE;
  const int count = static_cast<int>(dc->saved.size());
  // A negative number counts back from the most recent save.
  const int level = nSavedDC < 0 ? count + 1 + nSavedDC : nSavedDC;
  // With three saves, -1 gives 3 + 1 - 1 = 3, the latest; 0 and levels beyond the stack fail and
  // change nothing.
  if (level < 1 || level > count) return FALSE;
  ReleaseState(dc->state);
  dc->state = dc->saved[level - 1];
  // The restored save hands its hold on the objects to the current state, so releasing starts one
  // past it: restoring level 2 of 3 releases saved[2] only and leaves one save.
  for (int i = level; i < count; ++i) ReleaseState(dc->saved[i]);
  dc->saved.resize(level - 1);
  if (dc->memory) AttachBitmap(*dc);
  return TRUE;
}

DWORD SetTextColor(HDC hDC, DWORD crColor) {
  DC* dc = FindDC(hDC);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->state.crText, crColor);
}

DWORD SetBkColor(HDC hDC, DWORD crColor) {
  DC* dc = FindDC(hDC);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->state.crBk, crColor);
}

DWORD GetTextColor(HDC hDC) {
  DC* dc = FindDC(hDC);
  return dc ? dc->state.crText : CLR_INVALID;
}

DWORD GetBkColor(HDC hDC) {
  DC* dc = FindDC(hDC);
  return dc ? dc->state.crBk : CLR_INVALID;
}

int SetBkMode(HDC hDC, int nBkMode) {
  DC* dc = FindDC(hDC);
  if (!dc || (nBkMode != OPAQUE && nBkMode != TRANSPARENT)) return 0;
  return std::exchange(dc->state.bkMode, nBkMode);
}

int GetBkMode(HDC hDC) {
  DC* dc = FindDC(hDC);
  return dc ? dc->state.bkMode : 0;
}
