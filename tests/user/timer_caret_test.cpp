// Timers on the virtual clock, and the caret: where it shows, hiding and
// showing with their count, blinking, and its end.
#include "test_windows.h"
#include "user/core/caret.h"

using namespace usertest;
using wpl::headless::Driver;

namespace {

constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

TEST(Timers, FireInOrderOnTheVirtualClock) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    d.Settle();
    std::vector<std::pair<WORD, DWORD>> ticks;
    // Only watches: the empty answer leaves each message to DefWindowProc.
    g_handler = [&](HWND, unsigned msg, WORD id, LONG) -> std::optional<LONG> {
      if (msg == WM_TIMER) ticks.emplace_back(id, GetMessageTime());
      return std::nullopt;
    };
    const DWORD t0 = d.Now();
    EXPECT_EQ(SetTimer(hwnd, 7, 30, nullptr), 7);
    EXPECT_EQ(SetTimer(hwnd, 8, 50, nullptr), 8);
    d.AdvanceClock(100);
    // Timer 7 is due at 30, 60 and 90, timer 8 at 50 and 100, so the ticks interleave by due time.
    // Each carries the time it was due, not the time the clock ends at, and a tick due exactly at
    // the end of the advance is still delivered.
    const std::vector<std::pair<WORD, DWORD>> want = {
        {7, t0 + 30}, {8, t0 + 50}, {7, t0 + 60}, {7, t0 + 90}, {8, t0 + 100}};
    EXPECT_EQ(ticks, want);
    EXPECT_EQ(d.Now(), t0 + 100);
  });
}

TEST(Timers, KillAndReplace) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    SetTimer(hwnd, 1, 10, nullptr);
    d.AdvanceClock(25);
    // Ticks came at 10 and 20, which leaves the timer 5 ms into its third period.
    EXPECT_EQ(EntriesOf(hwnd, WM_TIMER).size(), 2u);
    // The same id again takes the new period from now on.
    SetTimer(hwnd, 1, 100, nullptr);
    // Those 5 ms do not count towards the new period: nothing comes for 99 ms after the second
    // SetTimer, and the next millisecond brings the tick. A timer left running at the old period
    // would have ticked within 5 ms.
    d.AdvanceClock(99);
    EXPECT_EQ(EntriesOf(hwnd, WM_TIMER).size(), 2u);
    d.AdvanceClock(1);
    EXPECT_EQ(EntriesOf(hwnd, WM_TIMER).size(), 3u);
    EXPECT_TRUE(KillTimer(hwnd, 1));
    // The first call removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(hwnd, 1));
    d.AdvanceClock(1000);
    EXPECT_EQ(EntriesOf(hwnd, WM_TIMER).size(), 3u);
    // A timer of id 0 comes with wParam 0, and what SetTimer answered
    // for it kills it.
    const WORD answer = SetTimer(hwnd, 0, 10, nullptr);
    // The answer has to differ from 0 because 0 means failure, even though 0 was the id asked for.
    ASSERT_NE(answer, 0);
    d.AdvanceClock(10);
    ASSERT_EQ(EntriesOf(hwnd, WM_TIMER).size(), 4u);
    EXPECT_EQ(EntriesOf(hwnd, WM_TIMER).back().wParam, 0);
    EXPECT_TRUE(KillTimer(hwnd, answer));
    d.AdvanceClock(100);
    EXPECT_EQ(EntriesOf(hwnd, WM_TIMER).size(), 4u);
  });
}

TEST(Timers, ADueTimerIsOneMessageHoweverLongItWaits) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    d.Settle();
    SetTimer(hwnd, 1, 10, nullptr);
    d.AdvanceClock(5);
    // While the script holds the program, periods pass without anyone
    // taking the messages: one WM_TIMER waits, not one per period.
    MSG msg;
    // Only half the first period has passed, so no tick is waiting yet.
    EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    d.AdvanceClock(5);
    // The tick due at 10 has been delivered by now and is dropped here, so the count below starts
    // with the second period.
    g_log.clear();
    g_handler = [](HWND h, unsigned m, WORD, LONG) -> std::optional<LONG> {
      if (m != WM_TIMER) return std::nullopt;
      MSG again;
      // Runs while a tick is being handled. That tick has already been taken, so a second one
      // found here would mean that a period had been queued twice.
      EXPECT_FALSE(PeekMessage(&again, h, WM_TIMER, WM_TIMER, PM_NOREMOVE))
          << "the next period has not begun";
      return 0;
    };
    d.AdvanceClock(30);
    // The 30 ms cover the ticks due at 20, 30 and 40.
    EXPECT_EQ(EntriesOf(hwnd, WM_TIMER).size(), 3u);
  });
}

// A timer procedure is a plain function pointer and cannot capture, so its count lives outside the
// test, which sets it back to 0 before the run.
int callbackTicks = 0;
void CALLBACK CountTick(HWND hwnd, unsigned msg, WORD, DWORD) {
  EXPECT_EQ(hwnd, 0);
  EXPECT_EQ(msg, static_cast<unsigned>(WM_TIMER));
  ++callbackTicks;
}

TEST(Timers, ATimerWithoutAWindowCallsItsProcedure) {
  callbackTicks = 0;
  RunScript([](Driver& d) {
    const WORD id = SetTimer(0, 0, 20, CountTick);
    ASSERT_NE(id, 0);
    d.AdvanceClock(60);
    // Ticks at 20, 40 and 60.
    EXPECT_EQ(callbackTicks, 3);
    EXPECT_TRUE(KillTimer(0, id));
    EXPECT_EQ(SetTimer(0, 0, 20, nullptr), 0) << "nothing to call";
  });
}

TEST(Timers, DestroyingTheWindowEndsItsTimers) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    SetTimer(hwnd, 1, 10, nullptr);
    DestroyWindow(hwnd);
    // Drops the messages of the destruction itself. The check below reads the whole log, so even a
    // passing message would fail it.
    g_log.clear();
    d.AdvanceClock(100);
    EXPECT_TRUE(g_log.empty());
  });
}

// The caret's pixels are the inverse of what is under them: white client
// pixels turn black.
struct CaretCase {
  const char* name;
  int cx, cy;
  bool fBitmap;
};

TEST(Caret, ShowsInvertedWhereItIsPlaced) {
  const CaretCase cases[] = {
      {"solid", 2, 16, false},
      {"bitmap", 8, 3, true},
  };
  for (const CaretCase& c : cases) {
    RunScript([&](Driver& d) {
      HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
      d.Settle();
      HBITMAP hbm = 0;
      if (c.fBitmap) {
        const BYTE bits[] = {0xFF, 0, 0xFF, 0, 0xFF, 0};  // 8 x 3, all set
        hbm = CreateBitmap(c.cx, c.cy, 1, 1, bits);
      }
      // A caret made from a bitmap takes its size from the bitmap, so the width and height are
      // given as 0 there.
      CreateCaret(hwnd, hbm, c.fBitmap ? 0 : c.cx, c.fBitmap ? 0 : c.cy);
      if (hbm) DeleteObject(hbm);  // the caret keeps its own copy
      SetCaretPos(10, 5);
      POINT org{10, 5};
      ClientToScreen(hwnd, &org);
      const RECT rc{org.x, org.y, org.x + c.cx, org.y + c.cy};
      const RECT around{rc.left - 4, rc.top - 4, rc.right + 4, rc.bottom + 4};
      EXPECT_EQ(d.CountPixels(around, RGB(0, 0, 0)), 0)
          << c.name << ": a new caret is hidden";
      ShowCaret(hwnd);
      EXPECT_EQ(d.CountPixels(rc, RGB(0, 0, 0)), c.cx * c.cy) << c.name;
      // The same count in the rectangle 4 pixels wider on each side shows that nothing black lies
      // outside the caret: 2 * 16 = 32 for the solid one, 8 * 3 = 24 for the bitmap.
      EXPECT_EQ(d.CountPixels(around, RGB(0, 0, 0)), c.cx * c.cy) << c.name;
      POINT pos;
      GetCaretPos(&pos);
      // Checks both coordinates in one number: 10 * 100 + 5.
      EXPECT_EQ(pos.x * 100 + pos.y, 1005);
    });
  }
}

TEST(Caret, HidingNestsAndBlinkingFollowsTheClock) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    d.Settle();
    CreateCaret(hwnd, 0, 2, 10);
    SetCaretPos(0, 0);
    POINT org{0, 0};
    ClientToScreen(hwnd, &org);
    // Watches the single pixel at the client origin. The class brush is white, so black there
    // means the caret.
    auto shown = [&] { return d.ScreenPixel(org.x, org.y) == RGB(0, 0, 0); };
    ShowCaret(hwnd);
    ASSERT_TRUE(shown());
    HideCaret(hwnd);
    HideCaret(hwnd);
    // Two hides need two shows, so after this one the caret is still hidden once.
    ShowCaret(hwnd);
    EXPECT_FALSE(shown()) << "hidden twice, shown once";
    ShowCaret(hwnd);
    EXPECT_TRUE(shown());
    // The caret is already visible, and this call must not be saved up: the one HideCaret that
    // follows has to be enough to hide it.
    ShowCaret(hwnd);
    HideCaret(hwnd);
    EXPECT_FALSE(shown()) << "showing a shown caret counts nothing";
    ShowCaret(hwnd);
    // The clock has not been advanced since the caret was made, so a whole blink period lies
    // ahead: on until blink - 1, off at blink, on again at twice that.
    const WORD blink = GetCaretBlinkTime();
    d.AdvanceClock(blink - 1);
    EXPECT_TRUE(shown());
    d.AdvanceClock(1);
    EXPECT_FALSE(shown()) << "blinked off";
    d.AdvanceClock(blink);
    EXPECT_TRUE(shown()) << "and on again";
    SetCaretPos(20, 0);
    EXPECT_FALSE(shown()) << "moved away";
    DestroyCaret();
    // Moves back to the watched pixel, where a caret that had survived DestroyCaret would be
    // looked for.
    SetCaretPos(0, 0);
    EXPECT_FALSE(shown());
  });
}

TEST(Caret, HiddenWhilePaintingAndGoneWithItsWindow) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    d.Settle();
    CreateCaret(hwnd, 0, 2, 10);
    ShowCaret(hwnd);
    const RECT screen{0, 0, 1024, 768};
    // Starts as true, so the test also fails if WM_PAINT never reaches the handler.
    bool fShownInPaint = true;
    g_handler = [&](HWND h, unsigned msg, WORD, LONG) -> std::optional<LONG> {
      if (msg != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      fShownInPaint = wpl::user::CaretOverlay(h, screen).has_value();
      // BeginPaint and EndPaint validate the window. Without them the update region would stay and
      // WM_PAINT would keep coming.
      EndPaint(h, &ps);
      return 0;
    };
    // The first paint was over before the handler was installed, so this asks for a new one.
    InvalidateRect(hwnd, nullptr, TRUE);
    d.Settle();
    EXPECT_FALSE(fShownInPaint);
    EXPECT_TRUE(wpl::user::CaretOverlay(hwnd, screen).has_value())
        << "back after EndPaint";
    DestroyWindow(hwnd);
    EXPECT_EQ(wpl::user::CaretOwner(), 0);
  });
}

}  // namespace
