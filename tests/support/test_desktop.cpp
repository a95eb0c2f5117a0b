/*
 * Registers window classes for tests.
 */
#include "test_desktop.h"

namespace zovtest {

void RegisterTestClass(const char* pszClass, WNDPROC pfnWndProc,
                       const char* pszMenu) {
  WNDCLASS wc{};
  wc.lpfnWndProc = pfnWndProc;
  wc.hInstance = 1;
  // A system colour passed as a class brush is its index plus one, keeping zero for no brush.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszMenuName = pszMenu;
  wc.lpszClassName = pszClass;
  RegisterClass(&wc);
}

}  // namespace zovtest
