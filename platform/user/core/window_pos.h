// Placement and visibility: moving and sizing (with what follows: layout,
// surface, invalidation, WM_SIZE and WM_MOVE), showing and hiding,
// minimizing, maximizing and restoring, and the window under a point.
#pragma once

#include <vector>

#include "user/core/wnd.h"
#include "windows.h"

namespace wpl::user {

// Where the next window created with CW_USEDEFAULT goes.
POINT NextCascadePosition();

// Puts the window at rc (parent's client coordinates) and lays it out
// (WM_NCCALCSIZE when the size changed, or when fForce), without WM_SIZE and
// WM_MOVE.  Answers whether the size and the position changed.
struct Moved {
  bool fSized;
  bool fMoved;
};
Moved LayOutAt(Wnd& w, const RECT& rc, bool fRepaint, bool fForce);
// LayOutAt, then WM_SIZE and WM_MOVE as needed.
void PlaceWindow(Wnd& w, const RECT& rc, bool fRepaint);
// Lays the window out again at its place (styles or menu bar changed).
void ReLayOut(Wnd& w);
// WM_SIZE and WM_MOVE: when the size or the position changed, and the first
// time in any case.
void SendSizeMove(Wnd& w, bool fSized, bool fMoved);

// Makes a window visible or hidden, with WM_SHOWWINDOW, without activating.
void ShowWnd(Wnd& w);
void HideWnd(Wnd& w);

void MinimizeWnd(Wnd& w);
// A minimized window whose title changed: as tall as its lines need, its
// bottom where it was.
void FitIconToTitle(Wnd& w);
void MaximizeWnd(Wnd& w);
// False when the window refused to open (WM_QUERYOPEN answered 0).
bool RestoreWnd(Wnd& w);

// The deepest visible window under a screen point.  Disabled child windows
// are passed over in favour of their parent; windows in `skip` (and what
// lies inside them) are passed over entirely.
HWND WindowAt(POINT ptScreen, const std::vector<HWND>& skip = {});

}  // namespace wpl::user
