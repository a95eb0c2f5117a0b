#include "serial/seam.h"

#include <sys/ioctl.h>

namespace wpl::serial {

namespace {

BreakControl pfnBreakControl = SystemBreakControl;
std::chrono::milliseconds reopenInterval{1000};

}  // namespace

int SystemBreakControl(int fd, bool fOn) {
  return ioctl(fd, fOn ? TIOCSBRK : TIOCCBRK);
}

BreakControl SetBreakControl(BreakControl pfn) {
  BreakControl previous = pfnBreakControl;
  pfnBreakControl = pfn ? pfn : SystemBreakControl;
  return previous;
}

BreakControl CurrentBreakControl() { return pfnBreakControl; }

void SetReopenInterval(std::chrono::milliseconds interval) {
  reopenInterval = interval;
}

std::chrono::milliseconds ReopenInterval() { return reopenInterval; }

}  // namespace wpl::serial
