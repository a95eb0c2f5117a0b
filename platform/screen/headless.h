// The headless backend: the screen is a framebuffer in memory, the one
// picture of it there is, and input is injected by the caller, exactly as a
// display would deliver it.  Two clocks: a virtual one that only moves when
// told (tests), and the real monotonic clock, with which WaitEvent really
// blocks and uses no CPU (a program run headless to take screenshots
// through the probe interface).
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "screen/backend.h"
#include "wpl/surface.h"

namespace wpl {

class HeadlessBackend final : public DisplayBackend {
 public:
  enum class Clock { Virtual, Real };

  HeadlessBackend(int cx, int cy, Clock clock);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  int Width() const override { return framebuffer_.cx; }
  int Height() const override { return framebuffer_.cy; }
  uint64_t Now() override;
  void Present(const Surface& pixels, const RECT& rcScreen) override;
  bool WaitEvent(InputEvent* pEvent, std::optional<uint64_t> deadline) override;
  void Wake() override;
  void SetTitle(const std::string& title) override { title_ = title; }
  // The host window's title as last given.
  const std::string& Title() const { return title_; }

  // An event for the next WaitEvent, behind those already waiting.
  void Inject(const InputEvent& ev);
  // What was last presented.
  const Surface& Framebuffer() const { return framebuffer_; }

  // Virtual clock.  SetTime never goes back.  When WaitEvent has nothing to
  // return and its deadline is still ahead, it calls the idle hook and
  // returns what was injected meanwhile (false for nothing, so that the
  // program looks at its queue again).  Without a hook the clock jumps to
  // the deadline.
  void SetTime(uint64_t ms);
  void SetIdleHook(std::function<void()> hook);
  // The deadline the program waits for, while the idle hook runs.
  std::optional<uint64_t> WaitingFor() const { return waitingFor_; }

 private:
  bool WaitVirtual(InputEvent* pEvent, std::optional<uint64_t> deadline);
  bool WaitReal(InputEvent* pEvent, std::optional<uint64_t> deadline);
  bool TakeEvent(InputEvent* pEvent);

  const Clock clock_;
  Surface framebuffer_;
  std::deque<InputEvent> events_;
  uint64_t virtualNow_ = 0;
  uint64_t realStart_ = 0;
  std::function<void()> idleHook_;
  std::optional<uint64_t> waitingFor_;
  std::string title_;
  int wakePipe_[2] = {-1, -1};
  std::atomic<bool> woken_{false};
};

}  // namespace wpl
