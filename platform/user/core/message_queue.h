// The desktop's message queue: posted messages, the quit flag, and the order
// in which GetMessage and PeekMessage take messages from it and from the
// input, painting and timers.
#pragma once

#include <cstdint>
#include <deque>

#include "windows.h"

namespace wpl::user {

// Which messages a GetMessage or PeekMessage call takes.
struct MsgFilter {
  HWND hwnd = 0;  // 0: any window
  unsigned wMin = 0;
  unsigned wMax = 0;  // wMin == wMax == 0: any message

  bool AcceptsMessage(unsigned message) const {
    return (wMin == 0 && wMax == 0) || (message >= wMin && message <= wMax);
  }
  bool AcceptsWindow(HWND h) const { return hwnd == 0 || hwnd == h; }
  bool Accepts(HWND h, unsigned message) const {
    return AcceptsWindow(h) && AcceptsMessage(message);
  }
};

// The first message of a queue that the filter accepts; it leaves the queue
// when fRemove.
bool TakeFirst(std::deque<MSG>& queue, const MsgFilter& filter, bool fRemove,
               MSG* pMsg);

// The backend's clock.
uint64_t Now();

// How many times the message loop has looked for the next message; the
// serial ports read their devices at most once each time.
uint64_t LoopTurns();

// Removes every posted message for hwnd.
void PurgePostedFor(HWND hwnd);

}  // namespace wpl::user
