#include "serial/seam.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace wpl::serial {

namespace {

BreakControl pfnBreakControl = SystemBreakControl;
std::chrono::milliseconds reopenInterval{1000};
std::chrono::milliseconds connectTimeout{5000};

// Unix98 pseudo-terminal slaves have the major device numbers 136 to 143.
bool IsPtySlave(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  unsigned nMajor = major(st.st_rdev);
  return nMajor >= 136 && nMajor <= 143;
}

}  // namespace

int SystemBreakControl(int fd, bool fOn) {
  // A pseudo-terminal takes TIOCSBRK and shows the other side nothing, so a
  // host played on its master would never see a break: send what a
  // receiving UART reads for one instead, a zero byte as the break starts.
  if (IsPtySlave(fd)) {
    if (!fOn) return 0;
    return write(fd, "", 1) == 1 ? 0 : -1;
  }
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

void SetConnectTimeout(std::chrono::milliseconds timeout) {
  connectTimeout = timeout;
}

std::chrono::milliseconds ConnectTimeout() { return connectTimeout; }

}  // namespace wpl::serial
