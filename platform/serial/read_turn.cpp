/*
 * Rations device reads by comparing the loop's turn count with the one kept from the last turn's
 * first read; a separate mark records when the device last answered.
 */
#include "serial/read_turn.h"

#include "serial/seam.h"

namespace wpl::serial {

bool ReadTurn::May(size_t queued, size_t n) {
  LoopTurns pfnTurns = CurrentLoopTurns();
  if (!pfnTurns) return queued < n;
  const uint64_t turn = pfnTurns();
  // reads_ is 0 until a first read, so a fresh line passes even when the turn count equals
  // lastTurn_'s initial 0.
  if (reads_ == 0 || turn != lastTurn_) {
    lastTurn_ = turn;
    reads_ = 1;
    return true;
  }
  if (queued >= n || reads_ >= kReadsATurn) return false;
  ++reads_;
  return true;
}

void ReadTurn::Met() {
  if (LoopTurns pfnTurns = CurrentLoopTurns()) metTurn_ = pfnTurns();
}

bool ReadTurn::MetLately() const {
  LoopTurns pfnTurns = CurrentLoopTurns();
  return pfnTurns && metTurn_ && pfnTurns() - *metTurn_ <= 1;
}

}  // namespace wpl::serial
