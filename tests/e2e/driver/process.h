// A child process of a test: started with an environment of its own, its
// stderr kept in a file, its end awaited with a bound.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The test's own environment without the variables that choose a display
// or a platform setting (DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER, WPL_*),
// plus `extra` (NAME=VALUE each).
std::vector<std::string> CleanEnvironment(
    std::initializer_list<std::string> extra = {});

class Process {
 public:
  // Starts argv[0] (a path) with exactly `env`, in the folder `dir` when it
  // is not empty.  keepFd, when not -1, stays open in the child under the
  // same number.
  static std::unique_ptr<Process> Start(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& env,
                                        std::string* pError, int keepFd = -1,
                                        const std::string& dir = {});
  // Kills a process that is still running and reaps it.
  ~Process();

  pid_t Pid() const { return pid_; }
  void Signal(int sig);
  // Waits at most ms for the end; the wait status (as waitpid gives it), or
  // nothing while it still runs.
  std::optional<int> WaitExit(int ms);
  // The processor time it used so far (user and system), in seconds.
  double CpuSeconds() const;
  // What the process wrote to stderr so far.
  std::string Stderr() const;

 private:
  Process(pid_t pid, int pidFd, std::string stderrPath);

  const pid_t pid_;
  const int pidFd_;
  const std::string stderrPath_;
  std::optional<int> status_;
};

}  // namespace e2e
