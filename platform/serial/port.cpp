#include "serial/port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "report/report.h"
#include "serial/com_stat.h"
#include "serial/devices.h"
#include "serial/port_report.h"
#include "serial/seam.h"
#include "serial/termios_dcb.h"

namespace wpl::serial {

namespace {

// A queue too small to hold a read-ahead would defeat it.
constexpr size_t kMinQueue = 64;

struct Device {
  int fd;
  int code;  // 0 or the IE_ number of the failure
  const char* pszWhy;
};

// The reasons a device cannot be had, as a user would put them.
const char* InWords(int err) {
  switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return "no such device";
    case EACCES:
    case EPERM:
    case EROFS:
      return "no permission to use it";
    case EBUSY:
    case EWOULDBLOCK:
      return "in use by another program";
    case EISDIR:
      return "a folder, not a serial device";
    case ENOTTY:
    case EINVAL:
      return "not a serial device";
    case EIO:
      return "the device stopped answering";
    default:
      return std::strerror(err);
  }
}

int OpenErrorCode(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
      return IE_NOPEN;
    case EBUSY:
      return IE_OPEN;
    default:
      return IE_HARDWARE;
  }
}

// Opens the device without waiting for carrier and without making it the
// controlling terminal; nothing about the device changes yet.
Device OpenUntouched(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {-1, OpenErrorCode(errno), InWords(errno)};
  return {fd, 0, nullptr};
}

// Takes an opened device for this program alone: flock, as Linux serial
// programs take a port, and TIOCEXCL against other openers.  Closes it on
// failure.
Device TakeDevice(int fd) {
  termios t;
  if (tcgetattr(fd, &t) < 0) {
    close(fd);
    return {-1, IE_HARDWARE, "not a serial device"};
  }
  if (flock(fd, LOCK_EX | LOCK_NB) < 0) {
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) return {-1, IE_OPEN, InWords(err)};
    return {-1, IE_HARDWARE, InWords(err)};
  }
  // flock already keeps cooperating programs out; TIOCEXCL adds the rest
  // (root excepted) where the driver has it.
  ioctl(fd, TIOCEXCL);
  return {fd, 0, nullptr};
}

bool IsGone(int err) { return err == EIO || err == ENXIO || err == ENODEV; }

}  // namespace

LineState Port::Line() {
  if (!fAsked_) return LineState::kUnused;
  if (!fOpen_) return LineState::kNone;
  if (fd_ >= 0 && !readTurn_.MetLately()) NoticeHangUp();
  return fd_ >= 0 ? LineState::kOpen : LineState::kLost;
}

// A line nobody reads (no terminal window) is still seen to go: what it
// still holds moves into the queue, and the read that finds the end lets
// the device go.
void Port::NoticeHangUp() {
  pollfd pfd{fd_, POLLIN, 0};
  if (poll(&pfd, 1, 0) != 1 || !(pfd.revents & (POLLHUP | POLLERR))) return;
  if (rx_.Free() > 0)
    ReadAhead();
  else if (!(pfd.revents & POLLIN))
    Vanish(0);
}

int Port::Open(int index, const std::string& path, size_t cbInQueue,
               size_t cbOutQueue) {
  if (fOpen_) {
    Report("already open");
    return IE_OPEN;
  }
  index_ = index;
  path_ = path;
  fAsked_ = true;
  Device device = OpenUntouched(path_);
  if (device.fd >= 0) device = TakeDevice(device.fd);
  if (device.fd < 0) {
    Report("cannot open: %s", device.pszWhy);
    return device.code;
  }
  fd_ = device.fd;
  identity_.Note(path_, fd_);
  if (!rx_.Allocate(std::max(cbInQueue, kMinQueue)) ||
      !tx_.Allocate(std::max(cbOutQueue, kMinQueue))) {
    Report("no memory for the queues");
    CloseDevice();
    rx_.Release();
    tx_.Release();
    return IE_MEMORY;
  }
  termios current;
  tcgetattr(fd_, &current);
  dcb_ = DcbFromTermios(current, BYTE(index_));
  TermiosFromDcb(dcb_, &termios_);
  if (!SetLine(termios_)) {
    Report("cannot set raw mode: %s", InWords(errno));
    CloseDevice();
    rx_.Release();
    tx_.Release();
    return IE_HARDWARE;
  }
  StartLineCounters();
  errors_ = 0;
  fDropNoted_ = false;
  readTurn_.Reset();
  fOpen_ = true;
  return 0;
}

void Port::Close() {
  if (fd_ >= 0) FlushPending();
  if (!tx_.Empty())
    Report("%zu byte%s the line did not take dropped with the port", tx_.Size(),
           tx_.Size() == 1 ? "" : "s");
  if (fd_ >= 0) CloseDevice();
  rx_.Release();
  tx_.Release();
  errors_ = 0;
  fOpen_ = false;
}

int Port::Apply(const DCB& dcb) {
  termios wanted;
  int code = TermiosFromDcb(dcb, &wanted);
  if (code) return code;
  DCB previousDcb = dcb_;
  termios previous = termios_;
  dcb_ = dcb;
  dcb_.Id = BYTE(index_);
  termios_ = wanted;
  // A device that comes back gets these settings when it is reopened.
  if (fd_ < 0) return Reopen() ? 0 : IE_HARDWARE;
  if (SetLine(termios_)) return 0;
  int err = errno;
  if (IsGone(err)) {
    Vanish(err);
  } else {
    Report("cannot apply the settings: %s", InWords(err));
    dcb_ = previousDcb;
    termios_ = previous;
  }
  return IE_HARDWARE;
}

size_t Port::Read(unsigned char* p, size_t n) {
  if (DeviceReady()) {
    FlushPending();
    if (fd_ >= 0 && readTurn_.May(rx_.Size(), n)) {
      // A caller that takes more than the queue holds reads the device
      // straight into its buffer: fewer, larger reads of the device.
      if (rx_.Empty() && n > rx_.Free()) {
        iovec iov = {p, n};
        return ReadDevice(&iov, 1);
      }
      ReadAhead();
    }
  }
  return rx_.Pop({p, n});
}

size_t Port::Write(const unsigned char* p, size_t n) {
  if (!DeviceReady()) {
    if (!fDropNoted_)
      Report(
          "what is typed while the line is lost is dropped, not sent to "
          "a device that turns up later");
    fDropNoted_ = true;
    return 0;
  }
  size_t done = 0;
  FlushPending();
  // Behind queued bytes new ones must wait their turn.
  if (fd_ >= 0 && tx_.Empty()) WriteDirect(p, n, &done);
  // The device may have gone during the write; then the rest goes with it.
  if (fd_ >= 0) done += tx_.Push({p + done, n - done});
  if (done < n) errors_ |= CE_TXFULL;
  return done;
}

int Port::SetBreak(bool fOn) {
  if (!DeviceReady()) return IE_HARDWARE;
  FlushPending();
  if (fd_ < 0) return IE_HARDWARE;
  if (CurrentBreakControl()(fd_, fOn) == 0) return 0;
  int err = errno;
  if (IsGone(err))
    Vanish(err);
  else
    Report("cannot %s the break: %s", fOn ? "set" : "clear", InWords(err));
  return IE_HARDWARE;
}

WORD Port::TakeErrors(COMSTAT* pStat) {
  if (DeviceReady()) FlushPending();
  if (fd_ >= 0) TakeLineCounters();
  WORD errors = errors_;
  errors_ = 0;
  FillComStat(rx_, tx_, pStat);
  return errors;
}

int Port::Flush(int nQueue) {
  if (nQueue != 0 && nQueue != 1) return -1;
  (nQueue == 0 ? tx_ : rx_).Clear();
  if (fd_ >= 0) tcflush(fd_, nQueue == 0 ? TCOFLUSH : TCIFLUSH);
  return 0;
}

bool Port::DeviceReady() { return fd_ >= 0 || Reopen(); }

// Under a message loop the queue is topped up once a turn, so that one
// turn's reader takes at most the queue's size; without one, whenever it
// runs short.
// A device that went away (a USB adapter pulled out) is looked for under
// its path now and then, and taken again, with the last settings, only
// when it is the user's line again.
bool Port::Reopen() {
  if (identity_.NeverComesBack()) return false;
  auto now = std::chrono::steady_clock::now();
  if (now < nextReopen_) return false;
  nextReopen_ = now + ReopenInterval();
  LineIdentity::Verdict verdict = identity_.Judge(path_);
  const char* pszWhy = verdict.pszWhy;
  if (verdict.fTake) {
    Device device = OpenUntouched(path_);
    if (device.fd >= 0 && !LineIdentity::IsJudgedDevice(device.fd, verdict)) {
      // The path changed between the look and the open: leave it be.
      close(device.fd);
      device = {-1, IE_HARDWARE, nullptr};
    } else if (device.fd >= 0) {
      device = TakeDevice(device.fd);
    }
    pszWhy = device.pszWhy;
    if (device.fd >= 0) {
      fd_ = device.fd;
      if (SetLine(termios_)) {
        identity_.Note(path_, fd_);
        StartLineCounters();
        Report("back; settings applied again");
        lastReopenWhy_.clear();
        return true;
      }
      pszWhy = InWords(errno);
      CloseDevice();
    }
  }
  // A path that is simply not there yet is what a vanished device looks
  // like, not news worth another line.
  std::string why = pszWhy ? pszWhy : "";
  if (why != lastReopenWhy_) {
    if (pszWhy) Report("not taken again: %s", pszWhy);
    lastReopenWhy_ = why;
  }
  return false;
}

void Port::Vanish(int err) {
  Report("device lost (%s); %s", err ? InWords(err) : "the other side hung up",
         identity_.Awaited());
  CloseDevice();
  if (!tx_.Empty())
    Report("%zu byte%s waiting to be sent dropped with the device", tx_.Size(),
           tx_.Size() == 1 ? "" : "s");
  tx_.Clear();
  fDropNoted_ = false;
  nextReopen_ = std::chrono::steady_clock::now() + ReopenInterval();
  lastReopenWhy_.clear();
}

size_t Port::WriteNow(const iovec* iov, int cIov) {
  for (;;) {
    ssize_t r = writev(fd_, iov, cIov);
    if (r > 0) return size_t(r);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN) Vanish(errno);
    return 0;
  }
}

void Port::FlushPending() {
  while (fd_ >= 0 && !tx_.Empty()) {
    iovec iov[2];
    for (int part = 0; part < 2; ++part) {
      std::span<const unsigned char> data = tx_.DataSpan(part);
      iov[part] = {const_cast<unsigned char*>(data.data()), data.size()};
    }
    size_t cb = WriteNow(iov, 2);
    if (cb == 0) return;
    tx_.Consume(cb);
  }
}

void Port::ReadAhead() {
  iovec iov[2];
  for (int part = 0; part < 2; ++part) {
    std::span<unsigned char> free = rx_.FreeSpan(part);
    iov[part] = {free.data(), free.size()};
  }
  if (rx_.Free() == 0) return;
  rx_.Commit(ReadDevice(iov, 2));
}

size_t Port::ReadDevice(const iovec* iov, int cIov) {
  for (;;) {
    ssize_t r = readv(fd_, iov, cIov);
    if (r > 0 || (r < 0 && errno == EAGAIN)) readTurn_.Met();
    if (r > 0) return size_t(r);
    if (r < 0 && errno == EINTR) continue;
    // A terminal in this mode reads 0 only once it has hung up.
    if (r == 0 || errno != EAGAIN) Vanish(r == 0 ? 0 : errno);
    return 0;
  }
}

void Port::WriteDirect(const unsigned char* p, size_t n, size_t* pDone) {
  while (fd_ >= 0 && *pDone < n) {
    iovec iov = {const_cast<unsigned char*>(p + *pDone), n - *pDone};
    size_t cb = WriteNow(&iov, 1);
    if (cb == 0) return;
    *pDone += cb;
  }
}

// Sets the line and reads it back, since Linux reports success even for
// settings a device does not take (a pseudo-terminal, for one, keeps eight
// bits without parity).
bool Port::SetLine(const termios& t) {
  // EINVAL can mean the device kept its own data bits or parity and took the
  // rest (a pseudo-terminal at an unchanged speed is answered so); the
  // read-back names what it kept.
  bool fRefused = tcsetattr(fd_, TCSANOW, &t) < 0;
  if (fRefused && errno != EINVAL) return false;
  termios got;
  if (tcgetattr(fd_, &got) != 0) return !fRefused;
  for (const std::string& line : UnappliedSettings(t, got))
    Report("setting not taken: %s", line.c_str());
  return true;
}

// The driver's counts run for the device's life, not for one opening.
void Port::StartLineCounters() {
  LineCounters now;
  counters_ = CurrentLineCounterSource()(fd_, &now) ? now : LineCounters{};
}

// Overruns the driver counted since the last look become the CE_ bits a
// serial driver sets for them.
void Port::TakeLineCounters() {
  LineCounters now;
  if (!CurrentLineCounterSource()(fd_, &now)) return;
  if (now.bufferOverruns > counters_.bufferOverruns) errors_ |= CE_RXOVER;
  if (now.hardwareOverruns > counters_.hardwareOverruns) errors_ |= CE_OVERRUN;
  counters_ = now;
}

void Port::CloseDevice() {
  flock(fd_, LOCK_UN);
  ioctl(fd_, TIOCNXCL);
  close(fd_);
  fd_ = -1;
}

void Port::Report(const char* pszFormat, ...) const {
  va_list args;
  va_start(args, pszFormat);
  ReportPort(index_, path_, pszFormat, args);
  va_end(args);
}

}  // namespace wpl::serial
