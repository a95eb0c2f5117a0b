// What tests can change in the serial layer: the line control behind the
// break calls (a pseudo-terminal accepts a break and shows nothing of it),
// the driver's counts of dropped bytes, how a port learns of the message
// loop's turns, and how soon a vanished device is looked for again.
#pragma once

#include <chrono>
#include <cstdint>

namespace wpl::serial {

// Sets or clears the break state of the line on descriptor `fd`; returns 0
// or -1 with errno, as ioctl does.
using BreakControl = int (*)(int fd, bool fOn);

// TIOCSBRK / TIOCCBRK.
int SystemBreakControl(int fd, bool fOn);

// Installs `pfn` (nullptr: SystemBreakControl) and returns the previous one.
BreakControl SetBreakControl(BreakControl pfn);
BreakControl CurrentBreakControl();

// What the driver of a line counts as received and dropped since it was
// opened: bytes its buffer had no room for, and bytes the hardware lost.
struct LineCounters {
  uint64_t bufferOverruns = 0;
  uint64_t hardwareOverruns = 0;
};
// Fills `*p`; false when the driver keeps no counts (a pseudo-terminal,
// which makes its writer wait instead of dropping).
using LineCounterSource = bool (*)(int fd, LineCounters* p);

// TIOCGICOUNT.
bool SystemLineCounters(int fd, LineCounters* p);

// Installs `pfn` (nullptr: SystemLineCounters) and returns the previous one.
LineCounterSource SetLineCounterSource(LineCounterSource pfn);
LineCounterSource CurrentLineCounterSource();

// A count that grows with every turn of the message loop; a port reads its
// device at most once a turn.  Without one (nullptr, the default: a program
// that polls without a message loop) every read is a turn of its own.
using LoopTurns = uint64_t (*)();
void SetLoopTurns(LoopTurns pfn);
LoopTurns CurrentLoopTurns();

// The least time between two attempts to reopen a vanished device (1 s).
void SetReopenInterval(std::chrono::milliseconds interval);
std::chrono::milliseconds ReopenInterval();

}  // namespace wpl::serial
