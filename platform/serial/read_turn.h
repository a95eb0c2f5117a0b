// Whether a port may read its device or connection now: a few times a turn
// of the message loop at most, so that a host that never pauses cannot keep
// one reader going for ever, yet a tick takes more than one queue's worth of
// a fast line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace wpl::serial {

class ReadTurn {
 public:
  // The reads of the device one turn may make, each at most the queue's
  // free space or the caller's buffer.  Ten turns a second of a 1,024-byte
  // queue then take 640 KiB a second, well past the fastest line, for a few
  // milliseconds a turn.
  static constexpr int kReadsATurn = 64;

  // True when a read may be made for a caller that wants `n` bytes and has
  // `queued` waiting.  A turn's first read tops the queue up; the later ones
  // are made only once the queue cannot serve the caller.  Without a message
  // loop every read is a turn of its own, made only when the queue cannot
  // serve it.
  bool May(size_t queued, size_t n);
  // A fresh line: its first read is never held back.
  void Reset() {
    reads_ = 0;
    metTurn_.reset();
  }
  // A read reached the device and found it there.
  void Met();
  // Whether a read did so this turn or the last.  A hang-up since then is
  // told to the next read, so looking for one costs a system call a turn
  // for nothing.
  bool MetLately() const;

 private:
  uint64_t lastTurn_ = 0;
  int reads_ = 0;  // made in turn lastTurn_
  std::optional<uint64_t> metTurn_;
};

}  // namespace wpl::serial
