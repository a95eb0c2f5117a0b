/*
 * Polls a condition about every 20 ms, asking once even when ms is 0 and once more after the last
 * sleep.
 */
#include "wait.h"

#include <chrono>
#include <thread>

namespace e2e {

bool WaitUntil(const std::function<bool()>& done, int ms) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace e2e
