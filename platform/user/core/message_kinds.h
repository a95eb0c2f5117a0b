// Which messages are mouse and which keyboard input, for the modal loops
// (moving and sizing, menus, scroll bars) that take input themselves.
#pragma once

#include "windows.h"

namespace wpl::user {

// A mouse message of the client area, whose point is in client coordinates.
inline bool IsClientMouseMessage(UINT message) {
  return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

// A mouse message of the client or of the non-client area.
inline bool IsMouseMessage(UINT message) {
  return IsClientMouseMessage(message) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

inline bool IsKeyMessage(UINT message) {
  return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

}  // namespace wpl::user
