// Windows for the USER tests: classes whose procedure records every message
// it gets and lets a test decide what to answer, and a matcher of recorded
// message sequences against a table of expected messages.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windows.h"
#include "wpl/headless.h"

namespace usertest {

struct Logged {
  HWND hwnd;
  unsigned msg;
  WORD wParam;
  LONG lParam;
};

// Every message the test classes got, in order.
extern std::vector<Logged> g_log;
// Asked first for every message; nothing means DefWindowProc answers.
using Handler = std::function<std::optional<LONG>(HWND, unsigned, WORD, LONG)>;
extern Handler g_handler;

// "Test" (CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, white brush) and "Plain" (no
// class styles, no brush), both recording.  Called inside a script.
void RegisterTestClasses();
HWND MakeWindow(LPCSTR lpszClass, LPCSTR lpszTitle, DWORD style, int x, int y,
                int cx, int cy, HWND hwndParent = 0, WORD id = 0);

// Runs a script on the headless desktop with the message loop as program,
// the log and handler cleared and the test classes registered.
wpl::headless::Result RunScript(const wpl::headless::Script& script,
                                const wpl::headless::Options& options = {});

// The messages hwnd got (all windows for 0), leaving out the ones most
// steps cause in passing (hit tests, mouse moves, text queries).
std::vector<unsigned> MessagesOf(HWND hwnd);
// The recorded entries of one message for hwnd (any window for 0).
std::vector<Logged> EntriesOf(HWND hwnd, unsigned msg);

struct Expect {
  HWND hwnd;
  unsigned msg;
  bool fOptional = false;
};
// The log (without the passing messages) is exactly `want`, optional entries
// present or not.
::testing::AssertionResult LogMatches(const std::vector<Expect>& want);
std::string MessageName(unsigned msg);

}  // namespace usertest
