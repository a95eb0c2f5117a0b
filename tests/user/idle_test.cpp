// Waiting on the real clock: the headless backend blocks, so a program that
// waits for input uses no processor time, and a timer still wakes it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cpu_time.h"
#include "screen/headless.h"
#include "user/core/caret.h"
#include "user/core/desktop.h"
#include "windows.h"

namespace {

using Clock = std::chrono::steady_clock;
using zovtest::CpuSeconds;

struct SessionOver {};

// A desktop on the real clock with one plain window, shown and painted.
class RealClockDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    wpl::user::OpenDesktop(backend_);
    wpl::user::SetSessionEndHandler([] { throw SessionOver{}; });
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "Idle";
    ASSERT_TRUE(RegisterClass(&wc));
    hwnd_ = CreateWindow("Idle", "Idle", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                         200, 100, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd_, 0);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  void TearDown() override {
    wpl::user::SetSessionEndHandler(nullptr);
    wpl::user::CloseDesktop();
  }

  // Runs the message loop until the session ends; false if it ended some
  // other way.
  static bool LoopUntilSessionEnds() {
    try {
      MSG msg;
      while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    } catch (const SessionOver&) {
      return true;
    }
    return false;
  }

  wpl::HeadlessBackend backend_{640, 480, wpl::HeadlessBackend::Clock::Real};
  HWND hwnd_ = 0;
};

TEST_F(RealClockDesktop, WaitingForInputUsesNoProcessorTime) {
  // Another thread ends the session after a second, the way a signal does.
  std::mutex mu;
  std::condition_variable cv;
  bool fStop = false;
  std::thread ender([&] {
    std::unique_lock lock(mu);
    cv.wait_for(lock, std::chrono::seconds(1), [&] { return fStop; });
    wpl::user::RequestEndSession();
  });
  const double cpu0 = CpuSeconds();
  const auto t0 = Clock::now();
  const bool fEnded = LoopUntilSessionEnds();
  const auto elapsed = Clock::now() - t0;
  const double cpu = CpuSeconds() - cpu0;
  {
    std::lock_guard lock(mu);
    fStop = true;
  }
  cv.notify_all();
  ender.join();
  EXPECT_TRUE(fEnded);
  EXPECT_GE(elapsed, std::chrono::milliseconds(900));
  EXPECT_LT(cpu, 0.05) << "seconds of processor time while waiting";
}

TEST_F(RealClockDesktop, ATimerEndsTheWaitOnTime) {
  static Clock::time_point fired;
  SetTimer(0, 0, 50, [](HWND, unsigned, WORD, DWORD) {
    fired = Clock::now();
    wpl::user::RequestEndSession();
  });
  const auto t0 = Clock::now();
  ASSERT_TRUE(LoopUntilSessionEnds());
  EXPECT_GE(fired - t0, std::chrono::milliseconds(45));
  EXPECT_LT(fired - t0, std::chrono::seconds(5));
}

// The headless display on its virtual clock with no script, so that each
// wait jumps to its deadline: it keeps every deadline, one a wake-up, and
// whether the caret showed then.
class WakeUpLog : public wpl::DisplayBackend {
 public:
  struct WakeUp {
    uint64_t at;
    bool fCaretOn;
  };

  int Width() const override { return screen_.Width(); }
  int Height() const override { return screen_.Height(); }
  uint64_t Now() override { return screen_.Now(); }
  void Present(const wpl::Surface& s, const RECT& rc) override {
    screen_.Present(s, rc);
  }
  bool WaitEvent(wpl::InputEvent* p, std::optional<uint64_t> due) override {
    // A deadline already passed returns at once: no wake-up.
    if (due && *due > screen_.Now()) {
      const RECT all{0, 0, Width(), Height()};
      wakeUps.push_back(
          {*due, wpl::user::CaretOverlay(hwndCaret, all).has_value()});
    }
    return screen_.WaitEvent(p, due);
  }
  void Wake() override { screen_.Wake(); }
  void SetTitle(const std::string& title) override { screen_.SetTitle(title); }
  void SetTime(uint64_t ms) { screen_.SetTime(ms); }

  HWND hwndCaret = 0;
  std::vector<WakeUp> wakeUps;

 private:
  wpl::HeadlessBackend screen_{640, 480, wpl::HeadlessBackend::Clock::Virtual};
};

// A program polling on a timer wakes ten times a second; a caret blinking on
// a schedule of its own woke it twice more.  Whatever the timer's phase,
// each blink comes with a tick, late by at most a fifth of a blink, and the
// blinks stay a blink time apart.
TEST(CaretBlink, RidesOnTheTimersWakeUps) {
  for (uint64_t phase : {0u, 1u, 30u, 70u, 99u}) {
    WakeUpLog log;
    wpl::user::OpenDesktop(log);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Blink";
    RegisterClass(&wc);
    const HWND hwnd =
        CreateWindow("Blink", "Blink", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                     200, 100, 0, 0, 1, nullptr);
    log.hwndCaret = hwnd;
    MSG msg;
    // Painted first: a paint shows the caret again, and would set its blink
    // going from the paint's time instead.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    CreateCaret(hwnd, 0, 2, 10);
    ShowCaret(hwnd);
    const uint64_t shown = log.Now();
    log.SetTime(shown + phase);
    static uint64_t end;
    end = shown + 3000;
    SetTimer(hwnd, 1, 100, [](HWND, unsigned, WORD, DWORD time) {
      if (time >= end) PostQuitMessage(0);
    });
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    wpl::user::CloseDesktop();

    const uint64_t blink = GetCaretBlinkTime();
    std::vector<uint64_t> toggles;
    bool fOn = true;
    for (const WakeUpLog::WakeUp& w : log.wakeUps) {
      EXPECT_EQ((w.at - shown - phase) % 100, 0u)
          << "phase " << phase << ": a wake-up of its own at " << w.at - shown;
      if (w.fCaretOn != fOn) toggles.push_back(w.at);
      fOn = w.fCaretOn;
    }
    ASSERT_GE(toggles.size(), 4u) << "phase " << phase;
    // The wait that follows a blink is the next tick's, a period later.
    EXPECT_LE(toggles[0] - shown, blink + blink / 5 + 100) << "phase " << phase;
    for (size_t i = 1; i < toggles.size(); i++) {
      EXPECT_EQ(toggles[i] - toggles[i - 1], blink)
          << "phase " << phase << ": blink " << i;
    }
  }
}

}  // namespace
