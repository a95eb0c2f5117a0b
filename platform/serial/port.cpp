#include "serial/port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "serial/devices.h"
#include "serial/seam.h"
#include "serial/termios_dcb.h"

namespace wpl::serial {

namespace {

// A queue too small to hold a read-ahead would defeat it.
constexpr size_t kMinQueue = 64;

struct Device {
  int fd;
  int code;  // 0 or the IE_ number of the failure
  int err;   // errno of the failure
  const char* pszWhat;
};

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
// controlling terminal, and takes it for this program alone: flock, as
// Linux serial programs take a port, and TIOCEXCL against other openers.
Device OpenDevice(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {-1, OpenErrorCode(errno), errno, "cannot open"};
  termios t;
  if (tcgetattr(fd, &t) < 0) {
    int err = errno;
    close(fd);
    return {-1, IE_HARDWARE, err, "not a serial device"};
  }
  if (flock(fd, LOCK_EX | LOCK_NB) < 0) {
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK)
      return {-1, IE_OPEN, err, "in use by another program"};
    return {-1, IE_HARDWARE, err, "cannot lock"};
  }
  // flock already keeps cooperating programs out; TIOCEXCL adds the rest
  // (root excepted) where the driver has it.
  ioctl(fd, TIOCEXCL);
  return {fd, 0, 0, nullptr};
}

bool IsGone(int err) { return err == EIO || err == ENXIO || err == ENODEV; }

}  // namespace

int Port::Open(int index, const std::string& path, size_t cbInQueue,
               size_t cbOutQueue) {
  if (fOpen_) {
    Report("already open");
    return IE_OPEN;
  }
  index_ = index;
  path_ = path;
  Device device = OpenDevice(path_);
  if (device.fd < 0) {
    Report("%s: %s", device.pszWhat, std::strerror(device.err));
    return device.code;
  }
  fd_ = device.fd;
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
    Report("cannot set raw mode: %s", std::strerror(errno));
    CloseDevice();
    rx_.Release();
    tx_.Release();
    return IE_HARDWARE;
  }
  errors_ = 0;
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
    Report("cannot apply the settings: %s", std::strerror(err));
    dcb_ = previousDcb;
    termios_ = previous;
  }
  return IE_HARDWARE;
}

size_t Port::Read(unsigned char* p, size_t n) {
  if (DeviceReady()) {
    FlushPending();
    if (fd_ >= 0 && rx_.Size() < n) ReadAhead();
  }
  return rx_.Pop({p, n});
}

size_t Port::Write(const unsigned char* p, size_t n) {
  size_t done = 0;
  if (DeviceReady()) {
    FlushPending();
    // Behind queued bytes new ones must wait their turn.
    if (fd_ >= 0 && tx_.Empty()) WriteDirect(p, n, &done);
  }
  done += tx_.Push({p + done, n - done});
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
    Report("cannot %s the break: %s", fOn ? "set" : "clear",
           std::strerror(err));
  return IE_HARDWARE;
}

WORD Port::TakeErrors(COMSTAT* pStat) {
  if (DeviceReady()) FlushPending();
  WORD errors = errors_;
  errors_ = 0;
  if (pStat) {
    pStat->status = 0;
    pStat->cbInQue = WORD(rx_.Size());
    pStat->cbOutQue = WORD(tx_.Size());
  }
  return errors;
}

int Port::Flush(int nQueue) {
  if (nQueue != 0 && nQueue != 1) return -1;
  (nQueue == 0 ? tx_ : rx_).Clear();
  if (fd_ >= 0) tcflush(fd_, nQueue == 0 ? TCOFLUSH : TCIFLUSH);
  return 0;
}

bool Port::DeviceReady() { return fd_ >= 0 || Reopen(); }

// A device that went away (a USB adapter pulled out) is looked for under
// its path now and then; when it is back it gets the last settings again.
bool Port::Reopen() {
  auto now = std::chrono::steady_clock::now();
  if (now < nextReopen_) return false;
  nextReopen_ = now + ReopenInterval();
  Device device = OpenDevice(path_);
  int err = device.err;
  if (device.fd >= 0) {
    fd_ = device.fd;
    if (SetLine(termios_)) {
      Report("back; settings applied again");
      lastReopenErr_ = 0;
      return true;
    }
    err = errno;
    CloseDevice();
  }
  if (err != lastReopenErr_) {
    Report("still not usable: %s", std::strerror(err));
    lastReopenErr_ = err;
  }
  return false;
}

void Port::Vanish(int err) {
  Report("device lost (%s); looking for it again",
         err ? std::strerror(err) : "hung up");
  CloseDevice();
  nextReopen_ = std::chrono::steady_clock::now() + ReopenInterval();
  // A path that is simply gone is what a vanished device looks like, not
  // news worth another line.
  lastReopenErr_ = ENOENT;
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
  for (;;) {
    ssize_t r = readv(fd_, iov, 2);
    if (r > 0) {
      rx_.Commit(size_t(r));
      return;
    }
    if (r < 0 && errno == EINTR) continue;
    // A terminal in this mode reads 0 only once it has hung up.
    if (r == 0 || errno != EAGAIN) Vanish(r == 0 ? 0 : errno);
    return;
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

void Port::CloseDevice() {
  flock(fd_, LOCK_UN);
  ioctl(fd_, TIOCNXCL);
  close(fd_);
  fd_ = -1;
}

void Port::Report(const char* pszFormat, ...) const {
  char szText[512];
  va_list args;
  va_start(args, pszFormat);
  vsnprintf(szText, sizeof szText, pszFormat, args);
  va_end(args);
  std::fprintf(stderr, "wpl: %s (%s): %s\n", ComPortName(index_), path_.c_str(),
               szText);
}

}  // namespace wpl::serial
