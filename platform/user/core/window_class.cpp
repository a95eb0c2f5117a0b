/*
 * Keeps the desktop's list of window classes and looks them up by name, ignoring case. Registering
 * copies the caller's structure into a shared record that is constant from then on. Windows hold a
 * pointer to the same record, and its use count tells unregistering whether the class is still
 * needed.
 */
#include "res/resources.h"
#include "user/core/desktop_state.h"
#include "user/core/text_buffer.h"
#include "user/core/window_class.h"
#include "user/core/window_internal.h"

#include <strings.h>

#include <cstdint>
#include <vector>

namespace wpl::user {

namespace {

struct ClassState {
  std::vector<std::shared_ptr<const WindowClass>> classes;
};
ClassState& State() { return DesktopPart<ClassState>(); }

}  // namespace

std::shared_ptr<const WindowClass> FindClass(LPCSTR lpszName) {
  if (!lpszName || wpl::res::IsOrdinalName(lpszName)) return nullptr;
  for (const auto& c : State().classes) {
    if (strcasecmp(c->name.c_str(), lpszName) == 0) return c;
  }
  return nullptr;
}

}  // namespace wpl::user

BOOL RegisterClass(const WNDCLASS* lpWndClass) {
  using namespace wpl::user;
  // The ordinal test comes before the name is read, since an ordinal is a small number in place of
  // an address.
  if (!lpWndClass || !lpWndClass->lpfnWndProc || !lpWndClass->lpszClassName ||
      wpl::res::IsOrdinalName(lpWndClass->lpszClassName) ||
      !*lpWndClass->lpszClassName || lpWndClass->cbWndExtra < 0 ||
      lpWndClass->cbClsExtra < 0) {
    return FALSE;
  }
  // Names that differ only in case collide: after "Edit", "EDIT" is refused.
  if (FindClass(lpWndClass->lpszClassName)) return FALSE;
  auto c = std::make_shared<WindowClass>();
  c->name = lpWndClass->lpszClassName;
  c->style = lpWndClass->style;
  c->pfnWndProc = lpWndClass->lpfnWndProc;
  c->cbClsExtra = lpWndClass->cbClsExtra;
  c->cbWndExtra = lpWndClass->cbWndExtra;
  c->hInstance = lpWndClass->hInstance;
  c->hIcon = lpWndClass->hIcon;
  c->hCursor = lpWndClass->hCursor;
  c->hbrBackground = lpWndClass->hbrBackground;
  if (lpWndClass->lpszMenuName) {
    if (wpl::res::IsOrdinalName(lpWndClass->lpszMenuName)) {
      c->menuOrdinal = static_cast<WORD>(
          reinterpret_cast<uintptr_t>(lpWndClass->lpszMenuName));
    } else {
      c->menuName = lpWndClass->lpszMenuName;
    }
  }
  State().classes.push_back(std::move(c));
  return TRUE;
}

BOOL UnregisterClass(LPCSTR lpClassName, HANDLE /*hInstance*/) {
  using namespace wpl::user;
  // The list and this local pointer make a use count of 2; a single window of the class makes it
  // 3, and the class stays.
  auto c = FindClass(lpClassName);
  if (!c) return FALSE;
  // A class stays while windows of it exist.
  if (c.use_count() > 2) return FALSE;
  std::erase(State().classes, c);
  return TRUE;
}

// nMaxCount includes the terminating zero: "Button" into 5 bytes gives "Butt" and the answer 4. An
// unknown window gives an empty string and 0.
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  if (!lpClassName || nMaxCount <= 0) return 0;
  return static_cast<int>(
      wpl::user::CopyToBuffer(wpl::user::ClassNameOf(hWnd), lpClassName,
                              static_cast<size_t>(nMaxCount)));
}
