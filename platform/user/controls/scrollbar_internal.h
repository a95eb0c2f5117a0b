// How the windowing core hands a window's own scroll bars (WS_VSCROLL,
// WS_HSCROLL) to the scroll bar code: the non-client layout gives each bar
// SM_CXVSCROLL or SM_CYHSCROLL pixels (wpl::user::ScrollBarRect) and has it
// drawn there, and DefWindowProc passes a press on a bar on.  The scroll bar
// code implements these, with SetScrollPos and friends of windows.h.
#pragma once

#include "windows.h"

namespace wpl::scrollbar {

// Draws the window's scroll bar nBar (SB_VERT or SB_HORZ) into rcBar (window
// coordinates) with hdc, a DC on the window surface whose origin is the
// window's top left.
void DrawNonClient(HWND hwnd, int nBar, HDC hdc, const RECT& rcBar);

// Runs a press on the scroll bar nBar at ptScreen, the button still down:
// sends WM_VSCROLL / WM_HSCROLL to hwnd as the arrows, page areas or thumb
// demand, and returns when the button is released.
void TrackClick(HWND hwnd, int nBar, POINT ptScreen);

// Forgets the ranges and positions of a window's bars; the core calls it as
// it frees the window, so a later window with the same handle starts afresh.
void ForgetWindow(HWND hwnd);

}  // namespace wpl::scrollbar
