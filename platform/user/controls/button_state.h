// What a button window keeps between messages, and how it is drawn.
#pragma once

#include "user/core/window_internal.h"
#include "windows.h"

namespace wpl::button {

struct ButtonState : user::ControlData {
  WORD check = 0;         // 0, 1, or 2 (indeterminate) for 3-state boxes
  bool fPressed = false;  // drawn pressed (BM_SETSTATE)
  bool fFocus = false;
  bool fMouseDown = false;  // the left button went down on it
  bool fSpaceDown = false;  // Space went down while it had the focus
};

// The BS_ type of a style.
inline int TypeOf(DWORD style) { return static_cast<int>(style & 0x0F); }

// Draws the whole button into its client area.
void Paint(HWND hwnd, HDC hdc, const ButtonState& state);

}  // namespace wpl::button
