// The windowing core's own view of a window: the record behind an HWND, the
// handle table and the window tree.  The desktop window is the root; the
// top-level windows are its children, topmost first, and every window's
// children are kept topmost first too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/handle_table.h"
#include "user/core/window_class.h"
#include "user/core/window_internal.h"
#include "windows.h"
#include "wpl/surface.h"

namespace wpl::user {

struct Wnd {
  HWND hwnd = 0;
  std::shared_ptr<const WindowClass> pClass;
  WNDPROC pfnWndProc = nullptr;
  DWORD style = 0;
  HWND hwndParent = 0;  // the tree parent: the desktop for top-level windows
  HWND hwndOwner = 0;   // top-level windows only
  std::vector<HWND> children;  // topmost first
  HANDLE hInstance = 0;
  HMENU hMenu = 0;  // top-level windows: the menu bar
  WORD id = 0;      // child windows
  HMENU hSysMenu = 0;
  std::string text;
  std::vector<BYTE> extra;  // cbWndExtra bytes
  std::unique_ptr<ControlData> control;

  // Placement, in the parent's client coordinates (the screen for top-level
  // windows).  rcNormal is where a minimized or maximized window returns.
  RECT rcWindow{0, 0, 0, 0};
  RECT rcNormal{0, 0, 0, 0};
  RECT rcClient{0, 0, 0, 0};  // window coordinates
  Surface surface;

  // Painting.  The update region is kept as its bounding rectangle, in
  // client coordinates.
  RECT rcUpdate{0, 0, 0, 0};
  bool fErase = false;
  bool fNcDirty = true;
  std::vector<HDC> dcs;  // DCs handed out and not yet released

  bool fSizeMovePending = true;  // first WM_SIZE/WM_MOVE not sent yet
  bool fCaptionActive = false;
  bool fTopmost = false;
  bool fNeverActivate = false;
  bool fModalFrame = false;
  bool fDestroying = false;
  bool fRestoreToMaximized = false;  // minimized from the maximized state

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Iconic() const { return (style & WS_MINIMIZE) != 0; }
  bool Zoomed() const { return (style & WS_MAXIMIZE) != 0; }
  bool Disabled() const { return (style & WS_DISABLED) != 0; }
  int Width() const { return rcWindow.right - rcWindow.left; }
  int Height() const { return rcWindow.bottom - rcWindow.top; }
};

// The record of a live window, or nullptr for any other handle.
Wnd* GetWnd(HWND hwnd);
// A new record with a fresh handle (not linked into the tree), or nullptr
// when every handle is taken.
Wnd* NewWnd();
// Unlinks and frees a record; its handle is not handed out again soon.
void FreeWnd(HWND hwnd);
// Frees every record at once, without any message.
void FreeAllWnds();

HWND DesktopHwnd();
void SetDesktopHwnd(HWND hwnd);

// Tree links.  A top-level window goes on top of the other top-level windows
// (below the topmost ones unless it is topmost itself); a child goes below
// its siblings, so that its siblings' order is their order of creation.
void LinkWnd(Wnd& w, HWND hwndParent);
void UnlinkWnd(Wnd& w);
// Moves a window to the top of its siblings, or to the bottom.
void RaiseWnd(Wnd& w);
void LowerWnd(Wnd& w);

bool IsTopLevel(const Wnd& w);
// The top-level window a window belongs to (itself when top-level), or 0.
HWND TopLevelOf(HWND hwnd);
// Whether hwnd is hwndAncestor or lies inside it.
bool IsWithin(HWND hwnd, HWND hwndAncestor);
// Visible itself and every ancestor, and no ancestor minimized.
bool IsShown(const Wnd& w);
// Disabled itself or an ancestor.
bool IsBlocked(const Wnd& w);

// Screen position of a window's top left and of its client area's.
POINT WindowOrigin(const Wnd& w);
POINT ClientOrigin(const Wnd& w);
RECT ScreenRect(const Wnd& w);
RECT ClientScreenRect(const Wnd& w);
// The client area in client coordinates: 0, 0 and its size.
RECT ClientSize(const Wnd& w);

// Every window, depth first, parents before children, topmost first.
std::vector<HWND> AllWindows();
// Records in the handle table, the desktop's included, for leak checks.
size_t LiveWindows();

}  // namespace wpl::user
WPL_HANDLE_KIND(wpl::user::Wnd, wpl::HandleKind::Window);
