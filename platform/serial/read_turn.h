// Whether a port may read its device or connection now: at most once a turn
// of the message loop, so that a host that never pauses cannot keep one
// reader going for ever.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wpl::serial {

class ReadTurn {
 public:
  // True when a read may be made for a caller that wants `n` bytes and has
  // `queued` waiting.  Without a message loop every read is a turn of its
  // own, and one is made only when the queue cannot serve it.
  bool May(size_t queued, size_t n);
  // A fresh line: its first read is never held back.
  void Reset() { fReadThisTurn_ = false; }

 private:
  uint64_t lastTurn_ = 0;
  bool fReadThisTurn_ = false;
};

}  // namespace wpl::serial
