// Waiting on the real clock: the headless backend blocks, so a program that
// waits for input uses no processor time, and a timer still wakes it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "cpu_time.h"
#include "screen/headless.h"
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

}  // namespace
