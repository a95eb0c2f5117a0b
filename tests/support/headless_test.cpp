/*
 * Wraps the headless driver's run so that an abandoned script becomes a test failure.
 */
#include "headless_test.h"

#include <gtest/gtest.h>

namespace zovtest {

wpl::headless::Result RunHeadless(wpl::WinMainProc pfnWinMain,
                                  const wpl::headless::Script& script,
                                  const wpl::headless::Options& options) {
  auto result = wpl::headless::Run(pfnWinMain, script, options);
  if (result.outcome == wpl::headless::Outcome::Abandoned) {
    // ADD_FAILURE is not fatal: the test is marked failed, but the caller still gets the result to
    // examine.
    ADD_FAILURE() << "the script ended while the program still ran; its "
                     "top-level windows:\n"
                  << result.openWindows;
  }
  return result;
}

}  // namespace zovtest
