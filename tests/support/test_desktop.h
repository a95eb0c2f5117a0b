// The headless desktop for a test that brings windows of its own: their
// class, and the resources linked into the test.
#pragma once

#include "headless_test.h"
#include "windows.h"
#include "wpl/headless.h"
#include "wpl/linked_resources.h"

namespace zovtest {

// Registers a class of the test's windows: instance 1, the window colour
// behind them and, when given, pszMenu as their class menu.  A later run of
// the desktop finds it registered already.
void RegisterTestClass(const char* pszClass, WNDPROC pfnWndProc,
                       const char* pszMenu = nullptr);

// Runs script on the headless desktop in a plain message loop, with the
// resources linked into the test.  Inline: the resources belong to the
// executable, not to this library.
inline wpl::headless::Result RunWithLinkedResources(
    const wpl::headless::Script& script) {
  wpl::headless::Options options;
  options.resources = wpl::res::LinkedResources();
  return RunHeadless(wpl::headless::MessageLoop, script, options);
}

}  // namespace zovtest
