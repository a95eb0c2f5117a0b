/*
 * Launches an X server and learns its display number through a pipe: the server writes to one end,
 * and the parent reads the other until a newline arrives or time runs out. The object is built
 * only after that, so its display name is complete.
 */
#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace e2e {

std::unique_ptr<Xvfb> Xvfb::Start(int cx, int cy, int ms, std::string* pError,
                                  int depth) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *pError = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  // -displayfd: the server picks a free display number and writes it to the
  // pipe when it accepts connections.
  const std::string screen = std::to_string(cx) + "x" + std::to_string(cy) +
                             "x" + std::to_string(depth);
  std::vector<std::string> argv = {
      "/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
      "-screen",       "0",          screen,
      "-nolisten",     "tcp",        "-noreset"};
  std::unique_ptr<Process> server =
      Process::Start(argv, CleanEnvironment(), pError, fds[1]);
  // With the parent's write end closed, a server that dies early ends the pipe, and read returns 0
  // instead of poll waiting out the whole time.
  close(fds[1]);
  if (!server) {
    close(fds[0]);
    return nullptr;
  }

  std::string number;
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The number may come in pieces, so only the newline proves it whole: "1" and then "2\n" give
  // ":12".
  while (number.empty() || number.back() != '\n') {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    pollfd pfd{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
    char buf[16];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, n);
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    *pError = "Xvfb did not start: " + server->Stderr();
    return nullptr;
  }
  number.pop_back();
  return std::unique_ptr<Xvfb>(new Xvfb(std::move(server), ":" + number));
}

}  // namespace e2e
