// What tests can change in the serial layer: the line control behind the
// break calls (a pseudo-terminal accepts a break and shows nothing of it)
// how soon a vanished device is looked for again and how long a network
// line is waited for.
#pragma once

#include <chrono>

namespace wpl::serial {

// Sets or clears the break state of the line on descriptor `fd`; returns 0
// or -1 with errno, as ioctl does.
using BreakControl = int (*)(int fd, bool fOn);

// TIOCSBRK / TIOCCBRK.
int SystemBreakControl(int fd, bool fOn);

// Installs `pfn` (nullptr: SystemBreakControl) and returns the previous one.
BreakControl SetBreakControl(BreakControl pfn);
BreakControl CurrentBreakControl();

// The least time between two attempts to reopen a vanished device (1 s).
void SetReopenInterval(std::chrono::milliseconds interval);
std::chrono::milliseconds ReopenInterval();

// How long resolving and connecting a network line may take (5 s).
void SetConnectTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds ConnectTimeout();

}  // namespace wpl::serial
