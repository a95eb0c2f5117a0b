// What the parts of USER that are not the windowing core (menus, dialogs,
// controls, scroll bars) need to know about a window beyond windows.h: its
// surface and layout, per-window state of a control, drawing into the
// non-client area, and the flags of internal pop-up windows.
//
// Every window has one surface covering the whole window rectangle; the
// client area and the non-client parts (frame, caption, menu bar, scroll
// bars) are rectangles on it in window coordinates (0, 0 is the window's top
// left).  The compositor copies the surfaces to the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "windows.h"

namespace wpl::user {

// State that a control or the dialog manager keeps for one window.  The
// window owns it and frees it after WM_NCDESTROY.
struct ControlData {
  virtual ~ControlData() = default;
};

std::string ClassNameOf(HWND hwnd);
const std::string& WindowTextOf(HWND hwnd);
WORD ControlIdOf(HWND hwnd);
// The children, topmost first (the order of GW_HWNDNEXT, for a dialog's
// controls their order of creation).
std::vector<HWND> ChildrenOf(HWND hwnd);

// Rectangles.  Screen coordinates:
RECT WindowRectOnScreen(HWND hwnd);
RECT ClientRectOnScreen(HWND hwnd);
// Window coordinates (the window surface's coordinates); empty rectangles
// for parts the window does not have:
RECT CaptionRect(HWND hwnd);        // the bar between the boxes
RECT SystemMenuBoxRect(HWND hwnd);  // left end of the caption
RECT MenuBarRect(HWND hwnd);        // below the caption, with its bottom line
RECT ScrollBarRect(HWND hwnd, int nBar);  // SB_VERT or SB_HORZ

// The menu bar of a top-level window (its hMenu; a child's is its id).
HMENU MenuBarOf(HWND hwnd);
// Sets the menu bar and lays the window out again.  The menu is destroyed
// with the window unless another one replaced it first.
void SetMenuBar(HWND hwnd, HMENU hMenu);
// The window's own copy of the system menu, 0 until one was set; destroyed
// with the window.
HMENU SystemMenuOf(HWND hwnd);
void SetSystemMenuOf(HWND hwnd, HMENU hMenu);

// Per-window control state.
ControlData* GetControlData(HWND hwnd);
void SetControlData(HWND hwnd, std::unique_ptr<ControlData> data);

// The non-client area is drawn again before the screen is next composed.
void InvalidateNonClient(HWND hwnd);
// Lays the window out again after a change of the parts it has (menu bar
// set or removed, menu bar wrapping, scroll bars shown or hidden): a new
// client rectangle, WM_SIZE when its size changed, the frame drawn again.
void RecalcNonClient(HWND hwnd);

// Whether the caption is drawn active (WM_NCACTIVATE's state).
bool IsCaptionActive(HWND hwnd);

// Flags of internal pop-up windows such as open menus: a topmost window stays
// above every other top-level window; a window that never activates is not
// activated by a click or by being shown, and takes no focus.
void SetTopmost(HWND hwnd, bool fTopmost);
void SetNeverActivate(HWND hwnd, bool fNever);
// A dialog frame (the thick double border) with or without a caption.
void SetModalFrame(HWND hwnd, bool fModalFrame);

}  // namespace wpl::user
