/*
 * Copies the two queue lengths into a COMSTAT, with its status set to zero.
 */
#include "serial/com_stat.h"

namespace wpl::serial {

void FillComStat(const ByteQueue& rx, const ByteQueue& tx, COMSTAT* pStat) {
  if (!pStat) return;
  pStat->status = 0;
  pStat->cbInQue = WORD(rx.Size());
  pStat->cbOutQue = WORD(tx.Size());
}

}  // namespace wpl::serial
