// What GetCommError reports of an open port's queues.
#pragma once

#include "serial/byte_queue.h"
#include "windows.h"

namespace wpl::serial {

// Fills `*pStat`, when given, with the bytes waiting in each queue.
void FillComStat(const ByteQueue& rx, const ByteQueue& tx, COMSTAT* pStat);

}  // namespace wpl::serial
