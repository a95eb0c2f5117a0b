// Activation, keyboard focus and mouse capture.
#pragma once

#include "windows.h"

namespace wpl::user {

// Makes hwnd (a top-level window) the active window: the old one gets
// WM_NCACTIVATE and WM_ACTIVATE(WA_INACTIVE), hwnd comes to the top and gets
// WM_NCACTIVATE and WM_ACTIVATE(how).  hwnd 0 leaves no window active.
void ActivateWindow(HWND hwnd, WORD how);
// When hwnd is active and goes away from view (hidden, minimized, disabled,
// destroyed), activates the window that should follow it: its owner, or the
// topmost other visible enabled top-level window.
void ActivateNextIfActive(HWND hwnd, bool fAllowIconic);
// Alt+Esc and Alt+Shift+Esc: the active window goes to the bottom and the
// next one comes forward, or the bottom one comes forward.
void ActivateNextWindow();
void ActivatePreviousWindow();
// When the focus or the capture lies inside hwnd, takes it away.
void DropFocusWithin(HWND hwnd);
void DropCaptureWithin(HWND hwnd);

// Forgets hwnd as the active, focus or capture window, without messages.
void ForgetFocusOf(HWND hwnd);

}  // namespace wpl::user
