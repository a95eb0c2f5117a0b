/*
 * Forks a child that runs the program's WinMain under a script and sends the outcome back through
 * a pipe. The parent makes the pipe, forks, reads the whole answer and then reaps the child for
 * its exit status and memory use. The child's script fills the error and figures through the
 * Session, and they are written only after the desktop run has ended.
 */
#include "program_child.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/globals.h"
#include "app/zov1ids.h"
#include "test_support.h"
#include "wpl/linked_resources.h"

namespace zovbench {

namespace {

// The child's answer on the pipe: an error text (possibly empty), then the
// figures.
void WriteAll(int fd, const void* p, size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n > 0) {
    const ssize_t w = write(fd, c, n);
    if (w <= 0) return;
    c += w;
    n -= size_t(w);
  }
}

// False when the pipe ends or fails before n bytes have come, which is how the parent notices a
// child that died early. One read may return less than was asked for, hence the loop.
bool ReadAll(int fd, void* p, size_t n) {
  char* c = static_cast<char*>(p);
  while (n > 0) {
    const ssize_t r = read(fd, c, n);
    if (r <= 0) return false;
    c += r;
    n -= size_t(r);
  }
  return true;
}

[[noreturn]] void RunChild(int fd, const Files& files,
                           const ProgramScript& script) {
  std::vector<double> figures;
  std::string error;
  {
    // The block closes before the answer is sent because _exit runs no destructors: the folder and
    // the host have to be destroyed here.
    zovtest::TempDir dir;
    for (const auto& [name, bytes] : files) dir.Write(name, bytes);
    // The platform's messages (a pseudo-terminal takes no parity, say) go
    // with a failure's reason rather than between the figures.
    const std::string log = dir.Path() + "/stderr.txt";
    std::freopen(log.c_str(), "w", stderr);
    zovtest::ProgramHost host;
    wpl::headless::Options options;
    options.resources = wpl::res::LinkedResources();
    wpl::headless::Run(
        WinMain,
        [&](wpl::headless::Driver& d) {
          Session session{d, host, figures, error};
          script(session);
          if (d.ProgramRunning()) {
            PostMessage(hWndMain, WM_COMMAND, IDM_EXIT, 0);
            d.Settle();
          }
        },
        options);
    std::fflush(stderr);
    if (!error.empty()) {
      std::ifstream in(log);
      const std::string messages((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      if (!messages.empty()) error += "; the program said: " + messages;
    }
  }
  // Each size goes ahead of its data so that the parent knows how much to read. With no error and
  // two figures, a 64-bit build sends 8 + 0 + 8 + 16 bytes.
  const size_t cbError = error.size(), nFigures = figures.size();
  WriteAll(fd, &cbError, sizeof cbError);
  WriteAll(fd, error.data(), cbError);
  WriteAll(fd, &nFigures, sizeof nFigures);
  WriteAll(fd, figures.data(), nFigures * sizeof(double));
  close(fd);
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace

ChildResult RunProgram(const Files& files, const ProgramScript& script) {
  ChildResult result;
  int fds[2];
  if (pipe(fds) != 0) {
    result.error = "no pipe";
    return result;
  }
  // Output still buffered at the fork would be copied into the child and printed a second time by
  // the child's own flush.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    result.error = "no child process";
    return result;
  }
  if (pid == 0) {
    close(fds[0]);
    RunChild(fds[1], files, script);
  }
  // As long as the parent held a write end itself, a dead child would never show as end of file.
  close(fds[1]);
  size_t cbError = 0, nFigures = 0;
  // The answer is read before the wait: a child whose answer overfills the pipe blocks in write
  // until it is read.
  bool answered = ReadAll(fds[0], &cbError, sizeof cbError);
  if (answered) {
    result.error.resize(cbError);
    answered = ReadAll(fds[0], result.error.data(), cbError) &&
               ReadAll(fds[0], &nFigures, sizeof nFigures);
  }
  if (answered) {
    result.figures.resize(nFigures);
    answered =
        ReadAll(fds[0], result.figures.data(), nFigures * sizeof(double));
  }
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.peakResidentMb = usage.ru_maxrss / 1024.0;  // ru_maxrss is in KiB
  if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (result.error.empty()) result.error = "the program's run failed";
  }
  return result;
}

}  // namespace zovbench
