// demohost: plays a small conferencing host on a pseudo-terminal, so the
// program's terminal can be tried without a serial line.  Prints the path
// of the pseudo-terminal's slave on its first line of output.
//
//   demohost [--link PATH] [--pace] [--record FILE]
//
// --link    also make PATH a symbolic link to the slave
// --pace    send no faster than the line speed set on the slave
// --record  append every byte sent to FILE
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "host_session.h"

namespace {

volatile sig_atomic_t fStop = 0;

void OnSignal(int) { fStop = 1; }

struct Options {
  std::string link;
  std::string record;
  bool pace = false;
};

constexpr const char kUsage[] =
    "Usage: demohost [--link PATH] [--pace] [--record FILE]\n"
    "Plays a conferencing host on a pseudo-terminal and prints the path of\n"
    "its slave first (for WPL_COM1); runs until SIGTERM, SIGINT or SIGHUP.\n"
    "  --link PATH    also make PATH a symbolic link to the slave\n"
    "  --pace         send no faster than the speed set on the line\n"
    "  --record FILE  append every byte sent to FILE\n";

// Nothing when the host is to run, else the exit status: 0 for --help,
// 2 for a mistake.
std::optional<int> ParseOptions(int argc, char** argv, Options* pOpt) {
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--help") {
      fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--pace") {
      pOpt->pace = true;
    } else if ((arg == "--link" || arg == "--record") && i + 1 < argc) {
      (arg == "--link" ? pOpt->link : pOpt->record) = argv[++i];
    } else {
      std::string why = arg == "--link" || arg == "--record"
                            ? arg + " needs a value"
                        : arg.starts_with("-") ? "unknown option " + arg
                                               : "unexpected argument " + arg;
      fprintf(stderr, "demohost: %s\n%s", why.c_str(), kUsage);
      return 2;
    }
  }
  return std::nullopt;
}

// Bytes per second the slave's line speed carries: start bit, data, parity
// and stop bit make ten bits a byte for 7E1 and 8N1 alike.
double BytesPerSecond(int fdSlave) {
  struct termios tio;
  if (tcgetattr(fdSlave, &tio) != 0) return 240.0;
  speed_t speed = cfgetospeed(&tio);
  static const struct {
    speed_t code;
    double baud;
  } kSpeeds[] = {{B110, 110},       {B300, 300},       {B600, 600},
                 {B1200, 1200},     {B2400, 2400},     {B4800, 4800},
                 {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
                 {B57600, 57600},   {B115200, 115200}, {B230400, 230400},
                 {B460800, 460800}, {B921600, 921600}};
  for (const auto& s : kSpeeds)
    if (s.code == speed) return s.baud / 10.0;
  return 240.0;
}

class Line {
 public:
  Line(int fdMaster, int fdSlave, const Options& opt, FILE* pRecord)
      : fdMaster_(fdMaster), fdSlave_(fdSlave), opt_(opt), pRecord_(pRecord) {}

  void Send(const std::string& bytes) { queue_ += bytes; }

  // Milliseconds until more may be sent; -1 when nothing waits.
  int Flush() {
    if (queue_.empty()) return -1;
    size_t n = queue_.size();
    auto now = std::chrono::steady_clock::now();
    if (opt_.pace) {
      if (credit_ < 0 || lastTick_ == std::chrono::steady_clock::time_point{}) {
        credit_ = 1;
      } else {
        credit_ += std::chrono::duration<double>(now - lastTick_).count() *
                   BytesPerSecond(fdSlave_);
      }
      lastTick_ = now;
      if (credit_ < 1) return 5;
      n = std::min(n, (size_t)credit_);
    }
    ssize_t done = write(fdMaster_, queue_.data(), n);
    if (done > 0) {
      // Written through at once, so the record can be read while it runs.
      if (pRecord_) {
        fwrite(queue_.data(), 1, done, pRecord_);
        fflush(pRecord_);
      }
      queue_.erase(0, done);
      if (opt_.pace) credit_ -= done;
    }
    if (queue_.empty()) {
      lastTick_ = {};
      return -1;
    }
    return opt_.pace ? 5 : 10;
  }

 private:
  int fdMaster_;
  int fdSlave_;
  const Options& opt_;
  FILE* pRecord_;
  std::string queue_;
  double credit_ = -1;
  std::chrono::steady_clock::time_point lastTick_;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (std::optional<int> status = ParseOptions(argc, argv, &opt))
    return *status;
  int fdMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fdMaster < 0 || grantpt(fdMaster) != 0 || unlockpt(fdMaster) != 0) {
    perror("demohost: cannot make a pseudo-terminal");
    return 1;
  }
  const char* pszSlave = ptsname(fdMaster);
  // Holding the slave open keeps the master from seeing a hang-up whenever
  // the program closes its port.
  int fdSlave = open(pszSlave, O_RDWR | O_NOCTTY);
  if (fdSlave < 0) {
    perror("demohost: cannot open the slave");
    return 1;
  }
  struct termios tio;
  tcgetattr(fdSlave, &tio);
  cfmakeraw(&tio);
  cfsetspeed(&tio, B2400);
  tcsetattr(fdSlave, TCSANOW, &tio);
  if (!opt.link.empty()) {
    // A link left by an earlier run is replaced; anything else at the path
    // is the user's and stays.
    struct stat st;
    if (lstat(opt.link.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      unlink(opt.link.c_str());
    if (symlink(pszSlave, opt.link.c_str()) != 0) {
      fprintf(stderr, "demohost: cannot make the link %s: %s\n",
              opt.link.c_str(), strerror(errno));
      return 1;
    }
  }
  FILE* pRecord = nullptr;
  if (!opt.record.empty() && !(pRecord = fopen(opt.record.c_str(), "ab"))) {
    fprintf(stderr, "demohost: cannot write %s: %s\n", opt.record.c_str(),
            strerror(errno));
    if (!opt.link.empty()) unlink(opt.link.c_str());
    return 1;
  }
  printf("%s\n", pszSlave);
  fflush(stdout);

  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);

  demohost::Session session;
  Line line(fdMaster, fdSlave, opt, pRecord);
  line.Send(session.Start());
  while (!fStop) {
    int msWait = line.Flush();
    struct pollfd pfd = {fdMaster, POLLIN, 0};
    int n = poll(&pfd, 1, msWait);
    if (n < 0 && errno != EINTR) break;
    if (n <= 0 || !(pfd.revents & POLLIN)) continue;
    char buf[512];
    ssize_t got = read(fdMaster, buf, sizeof buf);
    if (got > 0) line.Send(session.Feed(std::string(buf, got)));
  }
  if (pRecord) fclose(pRecord);
  if (!opt.link.empty()) unlink(opt.link.c_str());
  return 0;
}
