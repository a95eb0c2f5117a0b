// Timers: WM_TIMER is made when the queue is empty and a timer is due, never
// stored, so timers never pile up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "user/core/message_queue.h"
#include "windows.h"

namespace wpl::user {

bool NextTimerMessage(const MsgFilter& filter, bool fRemove, MSG* pMsg);
// When the next timer is due, if any.
std::optional<uint64_t> NextTimerDue();
void KillTimersOf(HWND hwnd);
// Timers set and not yet killed, for leak checks.
size_t LiveTimers();

}  // namespace wpl::user
