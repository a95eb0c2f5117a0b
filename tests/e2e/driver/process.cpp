/*
 * Runs a child process with a chosen environment, its stderr going to a temporary file and its
 * other standard streams to /dev/null. A pidfd stands for the child, so its end can be awaited
 * with poll and a time limit. The stored wait status also records that the child has been reaped;
 * from then on its pid may belong to another process, so signals and the destructor's kill depend
 * on it being unset.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace e2e {
namespace {

// The names with "=" match that variable alone, while "WPL_" matches every variable that begins
// so.
bool ChoosesDisplay(const std::string& entry) {
  for (const char* prefix :
       {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "WPL_"}) {
    if (entry.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// null at the end is what execve needs to find the end of the list.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const std::string& s : strings)
    out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::vector<std::string> CleanEnvironment(
    std::initializer_list<std::string> extra) {
  std::vector<std::string> env;
  for (char** p = environ; *p; ++p) {
    if (!ChoosesDisplay(*p)) env.emplace_back(*p);
  }
  // Added after the filter, so a caller can set a display variable that was just removed.
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::unique_ptr<Process> Process::Start(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& env,
                                        std::string* pError, int keepFd,
                                        const std::string& dir) {
  char stderrPath[] = "/tmp/wpl-e2e-stderr-XXXXXX";
  int errFd = mkstemp(stderrPath);
  if (errFd < 0) {
    *pError = std::string("mkstemp: ") + std::strerror(errno);
    return nullptr;
  }
  // Built before the fork, so the child need not allocate memory between fork and execve.
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> envp = CStrings(env);
  pid_t pid = fork();
  if (pid < 0) {
    *pError = std::string("fork: ") + std::strerror(errno);
    close(errFd);
    unlink(stderrPath);
    return nullptr;
  }
  if (pid == 0) {
    int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    // Clears close-on-exec, which would otherwise close the descriptor at execve.
    if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
      dprintf(STDERR_FILENO, "cannot enter %s: %s\n", dir.c_str(),
              std::strerror(errno));
      // _exit skips the exit handlers and buffered output the child inherited from the test, which
      // would otherwise run or be written twice. The message above reaches the stderr file.
      _exit(127);
    }
    execve(args[0], args.data(), envp.data());
    dprintf(STDERR_FILENO, "cannot start %s: %s\n", args[0],
            std::strerror(errno));
    _exit(127);
  }
  close(errFd);
  int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidFd < 0) {
    *pError = std::string("pidfd_open: ") + std::strerror(errno);
    // The child is already running here, and with no Process object to own it, it must be killed
    // and reaped on the spot.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    unlink(stderrPath);
    return nullptr;
  }
  return std::unique_ptr<Process>(new Process(pid, pidFd, stderrPath));
}

Process::Process(pid_t pid, int pidFd, std::string stderrPath)
    : pid_(pid), pidFd_(pidFd), stderrPath_(std::move(stderrPath)) {}

Process::~Process() {
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(pidFd_);
  unlink(stderrPath_.c_str());
}

void Process::Signal(int sig) {
  if (!status_) kill(pid_, sig);
}

// A pidfd becomes readable when the process ends, so waitpid then returns without a long wait. The
// status is kept because a child can be reaped only once; later calls return the stored value.
std::optional<int> Process::WaitExit(int ms) {
  if (status_) return status_;
  pollfd pfd{pidFd_, POLLIN, 0};
  int ready;
  do {
    ready = poll(&pfd, 1, ms);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) status_ = status;
  return status_;
}

double Process::CpuSeconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  // The name in parentheses may hold spaces: count fields after it.
  size_t close = stat.rfind(')');
  // Also the way out when the stat file is gone, as after the child has been reaped: the text is
  // then empty.
  if (close == std::string::npos) return 0;
  // Skips the parenthesis and the space after it: in "42 (a b) S 1" reading starts at S, which is
  // field 3.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double ticks = 0;
  // Fields 3 to 13 come first; utime and stime are fields 14 and 15.
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n >= 14) ticks += std::stod(field);
  }
  // The kernel counts in clock ticks: 250 ticks at 100 per second make 2.5 seconds.
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string Process::Stderr() const {
  std::ifstream in(stderrPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace e2e
