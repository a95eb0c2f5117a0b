/*
 * Feeds injected events to the program in order and keeps the presented pixels in memory. Both
 * waits look at the event queue first; when it is empty, the virtual clock runs the idle hook or
 * jumps to the deadline, while the real one sleeps in poll. Wake ends either wait through an
 * atomic flag and a byte in a pipe, whereas the event queue has no lock of its own.
 */
#include "screen/headless.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace wpl {

namespace {

uint64_t MonotonicMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch())
          .count());
}

void Drain(int fd) {
  char buf[64];
  // Ends when the empty pipe makes read fail with EAGAIN; on a blocking pipe this loop would hang.
  while (read(fd, buf, sizeof buf) > 0) {
  }
}

}  // namespace

HeadlessBackend::HeadlessBackend(int cx, int cy, Clock clock)
    : clock_(clock), framebuffer_(cx, cy, 0), realStart_(MonotonicMs()) {
  framebuffer_.TakeDamage();
  if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("headless display: pipe");
    std::abort();
  }
}

HeadlessBackend::~HeadlessBackend() {
  close(wakePipe_[0]);
  close(wakePipe_[1]);
}

uint64_t HeadlessBackend::Now() {
  return clock_ == Clock::Virtual ? virtualNow_ : MonotonicMs() - realStart_;
}

void HeadlessBackend::Present(const Surface& pixels, const RECT& rcScreen) {
  // The band's own top left is (0, 0): rcScreen {10, 20, 110, 70} copies 100 x 50 pixels from
  // there to (10, 20).
  framebuffer_.Blit(rcScreen.left, rcScreen.top, pixels,
                    RECT{0, 0, rcScreen.right - rcScreen.left,
                         rcScreen.bottom - rcScreen.top});
  framebuffer_.TakeDamage();
}

bool HeadlessBackend::TakeEvent(InputEvent* pEvent) {
  if (events_.empty()) return false;
  *pEvent = events_.front();
  events_.pop_front();
  return true;
}

bool HeadlessBackend::WaitEvent(InputEvent* pEvent,
                                std::optional<uint64_t> deadline) {
  return clock_ == Clock::Virtual ? WaitVirtual(pEvent, deadline)
                                  : WaitReal(pEvent, deadline);
}

bool HeadlessBackend::WaitVirtual(InputEvent* pEvent,
                                  std::optional<uint64_t> deadline) {
  if (TakeEvent(pEvent)) return true;
  // Reads and clears the flag in one step, so a Wake arriving just after it stays pending for the
  // next wait. A wake returns before the clock moves or the hook runs.
  if (woken_.exchange(false)) {
    Drain(wakePipe_[0]);
    return false;
  }
  if (deadline && *deadline <= virtualNow_) return false;
  if (!idleHook_) {
    if (deadline) virtualNow_ = *deadline;
    return false;
  }
  // The script runs meanwhile and may post messages or move the clock: the
  // program looks at its queue again afterwards.
  waitingFor_ = deadline;
  idleHook_();
  waitingFor_.reset();
  return TakeEvent(pEvent);
}

bool HeadlessBackend::WaitReal(InputEvent* pEvent,
                               std::optional<uint64_t> deadline) {
  for (;;) {
    if (TakeEvent(pEvent)) return true;
    const uint64_t now = Now();
    if (deadline && *deadline <= now) return false;
    int timeout = -1;
    if (deadline) {
      // poll takes an int; a longer wait is cut to INT_MAX and the loop then waits for the rest.
      timeout = static_cast<int>(std::min<uint64_t>(*deadline - now, INT_MAX));
    }
    pollfd wake{wakePipe_[0], POLLIN, 0};
    const int n = poll(&wake, 1, timeout);
    if (n < 0 && errno != EINTR) {
      std::perror("headless display: poll");
      return false;
    }
    // A timeout or a signal goes round again, where the deadline is checked against a fresh time.
    if (n <= 0) continue;
    Drain(wakePipe_[0]);
    woken_ = false;
    return false;
  }
}

void HeadlessBackend::Wake() {
  woken_ = true;
  const char c = 1;
  // The write fails when the pipe is full, but the bytes already in it make poll return all the
  // same.
  [[maybe_unused]] const ssize_t n = write(wakePipe_[1], &c, 1);
}

void HeadlessBackend::Inject(const InputEvent& ev) { events_.push_back(ev); }

void HeadlessBackend::SetTime(uint64_t ms) {
  virtualNow_ = std::max(virtualNow_, ms);
}

void HeadlessBackend::SetIdleHook(std::function<void()> hook) {
  idleHook_ = std::move(hook);
}

}  // namespace wpl
