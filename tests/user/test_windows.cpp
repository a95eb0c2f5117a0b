/*
 * Records each message that reaches the test windows and compares the record with an expected
 * sequence. RecordingProc appends to g_log, then offers the message to g_handler, and goes on to
 * DefWindowProc only when the handler gives no answer. RunScript resets both globals before a run,
 * so a script installs its own handler and clears the log at the point from which it wants to
 * count. MessagesOf and LogMatches read the log through Relevant, which drops the passing
 * messages, while EntriesOf reads it unfiltered.
 */
#include "test_windows.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "headless_test.h"

namespace usertest {

std::vector<Logged> g_log;
Handler g_handler;

namespace {

LONG RecordingProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  // Logged before anyone answers, so messages sent from inside the handler or DefWindowProc stand
  // after the one that caused them.
  g_log.push_back(Logged{hwnd, msg, wParam, lParam});
  if (g_handler) {
    // The optional is tested, not the LONG in it, so an answer of 0 still keeps DefWindowProc out.
    if (auto answer = g_handler(hwnd, msg, wParam, lParam)) return *answer;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool Passing(unsigned msg) {
  switch (msg) {
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETCURSOR:
      return true;
    default:
      return false;
  }
}

std::vector<Logged> Relevant() {
  std::vector<Logged> out;
  for (const Logged& l : g_log) {
    if (!Passing(l.msg)) out.push_back(l);
  }
  return out;
}

// Whether got[i..] matches want[j..], optional entries skipped or taken.
bool Match(const std::vector<Logged>& got, size_t i,
           const std::vector<Expect>& want, size_t j) {
  // Both lists must end together: a message left over in got fails the match just as a missing one
  // does.
  if (j == want.size()) return i == got.size();
  const Expect& e = want[j];
  const bool fHere =
      i < got.size() && got[i].msg == e.msg && got[i].hwnd == e.hwnd;
  // Taking the entry is tried first. With got A and want A?, A, the first entry takes A and leaves
  // the second nothing, so the search backs up, skips A? and succeeds.
  if (fHere && Match(got, i + 1, want, j + 1)) return true;
  return e.fOptional && Match(got, i, want, j + 1);
}

}  // namespace

void RegisterTestClasses() {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = 1;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "Test";
  ASSERT_TRUE(RegisterClass(&wc));
  // The structure is reused, so Plain keeps the procedure, instance and cursor set for Test.
  wc.style = 0;
  wc.hbrBackground = 0;
  wc.lpszClassName = "Plain";
  ASSERT_TRUE(RegisterClass(&wc));
}

HWND MakeWindow(LPCSTR lpszClass, LPCSTR lpszTitle, DWORD style, int x, int y,
                int cx, int cy, HWND hwndParent, WORD id) {
  return CreateWindow(lpszClass, lpszTitle, style, x, y, cx, cy, hwndParent, id,
                      1, nullptr);
}

wpl::headless::Result RunScript(const wpl::headless::Script& script,
                                const wpl::headless::Options& options) {
  g_log.clear();
  g_handler = nullptr;
  auto result = zovtest::RunHeadless(
      wpl::headless::MessageLoop,
      [&](wpl::headless::Driver& d) {
        RegisterTestClasses();
        script(d);
      },
      options);
  // Handlers capture locals of the script by reference, so none may stay in the global after the
  // run. The log is kept.
  g_handler = nullptr;
  return result;
}

std::vector<unsigned> MessagesOf(HWND hwnd) {
  std::vector<unsigned> out;
  for (const Logged& l : Relevant()) {
    if (hwnd == 0 || l.hwnd == hwnd) out.push_back(l.msg);
  }
  return out;
}

std::vector<Logged> EntriesOf(HWND hwnd, unsigned msg) {
  std::vector<Logged> out;
  for (const Logged& l : g_log) {
    if ((hwnd == 0 || l.hwnd == hwnd) && l.msg == msg) out.push_back(l);
  }
  return out;
}

std::string MessageName(unsigned msg) {
  static const std::pair<unsigned, const char*> kNames[] = {
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"},
      {WM_QUERYOPEN, "WM_QUERYOPEN"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_ENDSESSION, "WM_ENDSESSION"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_TIMER, "WM_TIMER"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
      {WM_RBUTTONUP, "WM_RBUTTONUP"},
  };
  for (const auto& [m, name] : kNames) {
    if (m == msg) return name;
  }
  char buf[16];
  // A message not in the table prints as at least four hex digits, so WM_USER comes out as 0x0400.
  std::snprintf(buf, sizeof buf, "0x%04X", msg);
  return buf;
}

::testing::AssertionResult LogMatches(const std::vector<Expect>& want) {
  const std::vector<Logged> got = Relevant();
  if (Match(got, 0, want, 0)) return ::testing::AssertionSuccess();
  std::ostringstream os;
  os << "got:";
  for (const Logged& l : got) os << " " << l.hwnd << ":" << MessageName(l.msg);
  os << "\nwant:";
  for (const Expect& e : want) {
    os << " " << e.hwnd << ":" << MessageName(e.msg)
       << (e.fOptional ? "?" : "");
  }
  return ::testing::AssertionFailure() << os.str();
}

}  // namespace usertest
