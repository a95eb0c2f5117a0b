/*
 * Plays the host on the master side of a pseudo-terminal while the code under test opens the slave
 * by its path. A second slave descriptor, opened first, lets a test look at waiting input without
 * taking it. Waits fix a deadline at the start and give each poll only the time left.
 */
#include "pty_host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace serial_test {

namespace {

// Never negative, because poll takes a negative timeout as no limit.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace

PtyHost::PtyHost() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) < 0 || unlockpt(master_) < 0)
    throw std::runtime_error("no pseudo-terminal");
  slavePath_ = ptsname(master_);
  observer_ = open(slavePath_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (observer_ < 0) throw std::runtime_error("cannot open " + slavePath_);
}

PtyHost::~PtyHost() {
  CloseObserver();
  CloseMaster();
}

void PtyHost::CloseMaster() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtyHost::CloseObserver() {
  if (observer_ >= 0) close(observer_);
  observer_ = -1;
}

size_t PtyHost::Send(std::string_view bytes) {
  // The master does not block, so a full terminal gives a short count or 0, and the caller sends
  // the rest later.
  ssize_t r = write(master_, bytes.data(), bytes.size());
  return r > 0 ? size_t(r) : 0;
}

std::string PtyHost::Receive(size_t n, std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  std::string got;
  while (got.size() < n) {
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, MillisecondsLeft(deadline)) <= 0) break;
    char buf[4096];
    ssize_t r = read(master_, buf, sizeof buf);
    // A hang-up or an error ends the wait early; what has come so far is still returned.
    if (r <= 0) break;
    got.append(buf, size_t(r));
  }
  return got;
}

int PtyHost::SlaveInputQueued() const {
  int n = 0;
  return ioctl(observer_, FIONREAD, &n) == 0 ? n : -1;
}

bool PtyHost::WaitSlaveInput(int n, std::chrono::milliseconds bound) const {
  auto deadline = std::chrono::steady_clock::now() + bound;
  while (SlaveInputQueued() < n) {
    pollfd pfd{observer_, POLLIN, 0};
    if (MillisecondsLeft(deadline) == 0 ||
        poll(&pfd, 1, MillisecondsLeft(deadline)) < 0)
      return false;
  }
  return true;
}

}  // namespace serial_test
