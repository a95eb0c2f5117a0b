#include "serial/read_turn.h"

#include "serial/seam.h"

namespace wpl::serial {

bool ReadTurn::May(size_t queued, size_t n) {
  LoopTurns pfnTurns = CurrentLoopTurns();
  if (!pfnTurns) return queued < n;
  uint64_t turn = pfnTurns();
  if (fReadThisTurn_ && turn == lastTurn_) return false;
  lastTurn_ = turn;
  fReadThisTurn_ = true;
  return true;
}

}  // namespace wpl::serial
