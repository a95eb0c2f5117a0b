/*
 * Carries wake-ups as single bytes through a pipe, from Wake to whoever waits on the reading end.
 */
#include "screen/wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace wpl {

WakePipe::~WakePipe() {
  CloseWriteEnd();
  if (fds_[0] >= 0) close(fds_[0]);
}

bool WakePipe::Open(bool nonBlockingRead) {
  if (pipe2(fds_, O_CLOEXEC) != 0) return false;
  fcntl(fds_[1], F_SETFL, O_NONBLOCK);
  if (nonBlockingRead) fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  return true;
}

void WakePipe::Wake() {
  char byte = 1;
  [[maybe_unused]] ssize_t n = write(fds_[1], &byte, 1);
}

void WakePipe::Drain() {
  char buf[64];
  while (read(fds_[0], buf, sizeof buf) > 0) {
  }
}

void WakePipe::CloseWriteEnd() {
  if (fds_[1] >= 0) close(fds_[1]);
  // The -1 makes a second call, such as the destructor's, do nothing.
  fds_[1] = -1;
}

}  // namespace wpl
