#include "serial/seam.h"

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "serial/line_identity.h"

namespace wpl::serial {

namespace {

BreakControl pfnBreakControl = SystemBreakControl;
LineCounterSource pfnLineCounters = SystemLineCounters;
LoopTurns pfnLoopTurns = nullptr;
std::chrono::milliseconds reopenInterval{1000};

bool IsPtySlave(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) &&
         IsPtySlaveDevice(st.st_rdev);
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

bool SystemLineCounters(int fd, LineCounters* p) {
  serial_icounter_struct counts{};
  if (ioctl(fd, TIOCGICOUNT, &counts) != 0) return false;
  p->bufferOverruns = unsigned(counts.buf_overrun);
  p->hardwareOverruns = unsigned(counts.overrun);
  return true;
}

LineCounterSource SetLineCounterSource(LineCounterSource pfn) {
  LineCounterSource previous = pfnLineCounters;
  pfnLineCounters = pfn ? pfn : SystemLineCounters;
  return previous;
}

LineCounterSource CurrentLineCounterSource() { return pfnLineCounters; }

void SetLoopTurns(LoopTurns pfn) { pfnLoopTurns = pfn; }

LoopTurns CurrentLoopTurns() { return pfnLoopTurns; }

void SetReopenInterval(std::chrono::milliseconds interval) {
  reopenInterval = interval;
}

std::chrono::milliseconds ReopenInterval() { return reopenInterval; }

}  // namespace wpl::serial
