// The headless driver for GoogleTest tests.
#pragma once

#include "windows.h"
#include "wpl/headless.h"

namespace zovtest {

// wpl::headless::Run, failing the test when the script ended while the
// program still ran (the failure names the top-level windows left open).
wpl::headless::Result RunHeadless(wpl::WinMainProc pfnWinMain,
                                  const wpl::headless::Script& script,
                                  const wpl::headless::Options& options = {});

}  // namespace zovtest
