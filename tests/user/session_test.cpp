// Ending a run: the end of the session, WM_QUIT, and a script that leaves
// the program waiting in a loop of its own.
#include <gtest/gtest-spi.h>

#include "test_windows.h"

using namespace usertest;
using wpl::headless::Driver;
using wpl::headless::Outcome;

namespace {

constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

TEST(Session, EndingTheSessionAsksAndTellsEveryTopLevelWindow) {
  // The display is going away: the session ends even when a window would
  // rather it did not.
  for (const LONG answer : {TRUE, FALSE}) {
    HWND a = 0, b = 0, child = 0;
    auto result = RunScript([&](Driver& d) {
      a = MakeWindow("Test", "A", kOverlapped, 0, 0, 200, 100);
      child = MakeWindow("Test", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, 1);
      b = MakeWindow("Test", "B", kOverlapped, 300, 0, 200, 100);
      d.Settle();
      g_handler = [&](HWND h, unsigned msg, WORD, LONG) -> std::optional<LONG> {
        if (msg == WM_QUERYENDSESSION && h == a) return answer;
        return std::nullopt;
      };
      g_log.clear();
      d.RequestClose();
      EXPECT_FALSE(d.ProgramRunning());
    });
    EXPECT_EQ(result.outcome, Outcome::SessionEnded) << answer;
    EXPECT_TRUE(LogMatches({{b, WM_QUERYENDSESSION},
                            {a, WM_QUERYENDSESSION},
                            {b, WM_ENDSESSION},
                            {a, WM_ENDSESSION}}))
        << answer;
    for (const Logged& l : EntriesOf(0, WM_ENDSESSION)) {
      EXPECT_EQ(l.wParam, TRUE);
    }
    EXPECT_TRUE(EntriesOf(child, WM_ENDSESSION).empty());
  }
}

TEST(Session, QuitEndsTheMessageLoopWithItsCode) {
  auto result = RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    g_handler = [](HWND, unsigned msg, WORD, LONG) -> std::optional<LONG> {
      if (msg == WM_DESTROY) PostQuitMessage(5);
      return std::nullopt;
    };
    d.Settle();
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    d.Settle();
    EXPECT_FALSE(d.ProgramRunning());
    d.Click(10, 10);  // nobody is left to take it
  });
  EXPECT_EQ(result.outcome, Outcome::Returned);
  EXPECT_EQ(result.exitCode, 5);
}

// On WM_USER, a modal loop of the program's own that nothing will end.
std::optional<LONG> StuckInALoop(HWND, unsigned msg, WORD, LONG) {
  if (msg != WM_USER) return std::nullopt;
  MSG m;
  while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  return 0;
}

TEST(Session, AScriptThatEndsFirstEndsTheProgram) {
  // The driver itself reports the run and the windows left open.
  auto result = wpl::headless::Run(wpl::headless::MessageLoop, [](Driver& d) {
    RegisterTestClasses();
    HWND hwnd = MakeWindow("Test", "Stuck", kOverlapped, 0, 0, 200, 100);
    g_handler = StuckInALoop;
    PostMessage(hwnd, WM_USER, 0, 0);
    d.Settle();
    EXPECT_TRUE(d.ProgramRunning());
  });
  g_handler = nullptr;
  EXPECT_EQ(result.outcome, Outcome::Abandoned);
  EXPECT_NE(result.openWindows.find("Test 'Stuck'"), std::string::npos)
      << result.openWindows;
  // The tests' adapter makes the same run a failure.
  EXPECT_NONFATAL_FAILURE(
      RunScript([](Driver& d) {
        g_handler = StuckInALoop;
        PostMessage(MakeWindow("Test", "Stuck", kOverlapped, 0, 0, 200, 100),
                    WM_USER, 0, 0);
        d.Settle();
      }),
      "the script ended while the program still ran");
  // The next run starts on a fresh desktop.
  auto next = RunScript([](Driver& d) {
    EXPECT_EQ(FindWindow("Test", "Stuck"), 0);
    EXPECT_TRUE(d.ProgramRunning());
    PostQuitMessage(0);
    d.Settle();
  });
  EXPECT_EQ(next.outcome, Outcome::Returned);
}

// What one run changes of the desktop: the cursor, the caret's blink time,
// where the next default window goes, the next thread timer's id.
struct DesktopMarks {
  HCURSOR hPrevCursor = 0;
  WORD blinkTime = 0;
  RECT rcDefault{};
  WORD idTimer = 0;
};

DesktopMarks MarkAndChangeDesktop() {
  DesktopMarks marks;
  RunScript([&](Driver& d) {
    marks.hPrevCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    marks.blinkTime = GetCaretBlinkTime();
    SetCaretBlinkTime(marks.blinkTime + 100);
    HWND hwnd = MakeWindow("Test", "Default", WS_OVERLAPPED, CW_USEDEFAULT, 0,
                           CW_USEDEFAULT, 0);
    GetWindowRect(hwnd, &marks.rcDefault);
    marks.idTimer = SetTimer(0, 0, 1000, nullptr);
    KillTimer(0, marks.idTimer);
    d.Settle();
  });
  return marks;
}

TEST(Session, EveryPartOfADesktopStartsAfreshInTheNextRun) {
  const DesktopMarks first = MarkAndChangeDesktop();
  const DesktopMarks second = MarkAndChangeDesktop();
  EXPECT_EQ(second.hPrevCursor, first.hPrevCursor) << "the cursor";
  EXPECT_EQ(second.blinkTime, first.blinkTime) << "the caret's blink time";
  EXPECT_TRUE(EqualRect(&second.rcDefault, &first.rcDefault))
      << "the default window's place";
  EXPECT_EQ(second.idTimer, first.idTimer) << "the thread timer's id";
}

}  // namespace
