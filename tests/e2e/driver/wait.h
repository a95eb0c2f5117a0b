// Waiting for a condition with a bound, never for a fixed time.
#pragma once

#include <functional>

namespace e2e {

// Asks `done` until it holds or ms pass (with a short pause between asks);
// whether it held.
bool WaitUntil(const std::function<bool()>& done, int ms);

}  // namespace e2e
