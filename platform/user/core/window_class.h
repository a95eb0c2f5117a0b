// Window classes: what RegisterClass records, and the lookup by name.
#pragma once

#include <memory>
#include <string>

#include "windows.h"

namespace wpl::user {

struct WindowClass {
  std::string name;
  WORD style = 0;
  WNDPROC pfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HANDLE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;
  std::string menuName;  // empty: none
  WORD menuOrdinal = 0;  // a class menu given by MAKEINTRESOURCE
};

// The registered class with that name (names ignore case), or nullptr.
std::shared_ptr<const WindowClass> FindClass(LPCSTR lpszName);

}  // namespace wpl::user
