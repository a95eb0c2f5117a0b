#include "session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "app/globals.h"
#include "wpl/surface_dc.h"
#include "host_output.h"
#include "last_screen.h"
#include "probe_client.h"
#include "process.h"
#include "program_session.h"
#include "terminal/termscreen.h"
#include "x_display.h"
#include "xvfb.h"

namespace peers {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 20000;
// The longest a flood may take on the slowest terminal.
constexpr int kFloodMs = 300000;
constexpr const char kFont[] = "Terminus:pixelsize=16";

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void SleepMs(double ms) {
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// Processor time of every thread of the process, in seconds, to the
// nanosecond (the clock ticks of /proc/PID/stat are too coarse for idle).
double CpuSeconds(pid_t pid) {
  double ns = 0;
  std::error_code ec;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream in(task.path() / "schedstat");
    double run = 0;
    if (in >> run) ns += run;
  }
  return ns * 1e-9;
}

double PeakResidentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

// Waits until the process has stopped working (less than 1% of a core
// over a look of 200 ms); false when it never did within ms.
bool WaitIdle(pid_t pid, int ms) {
  const Clock::time_point t0 = Clock::now();
  double before = CpuSeconds(pid);
  while (MsSince(t0) < ms) {
    SleepMs(200);
    const double now = CpuSeconds(pid);
    if (now - before < 0.002) return true;
    before = now;
  }
  return false;
}

// Writes every byte within ms; false with the reason in `why` when the
// reader stopped taking them or the time ran out, with how far it got.
bool WriteWithin(int fd, std::string_view bytes, int ms, std::string& why) {
  const Clock::time_point t0 = Clock::now();
  const size_t total = bytes.size();
  while (!bytes.empty()) {
    const double left = ms - MsSince(t0);
    pollfd pfd{fd, POLLOUT, 0};
    const int ready = left > 0 ? poll(&pfd, 1, int(left) + 1) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      const double seconds = MsSince(t0) / 1000;
      char took[160];
      snprintf(took, sizeof took,
               "the terminal took %zu of %zu bytes in %.0f s (%.1f KiB/s)",
               total - bytes.size(), total, seconds,
               double(total - bytes.size()) / 1024 / seconds);
      why = took;
      return false;
    }
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      why = "the line closed after " + std::to_string(total - bytes.size()) +
            " of " + std::to_string(total) + " bytes";
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

// What arrived on fd within ms (nothing when nothing came).
std::string ReadSome(int fd, int ms) {
  pollfd pfd{fd, POLLIN, 0};
  if (poll(&pfd, 1, ms) <= 0) return {};
  char buf[256];
  const ssize_t n = read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// What differs between a terminal of ours and one of the peers.
class Side {
 public:
  virtual ~Side() = default;
  // Starts the terminal on the display.
  virtual bool Start(const std::string& display, std::string& why) = 0;
  // After the first painted window: ready for the host, the terminal
  // window open; where its cells are drawn on the screen.
  virtual bool Ready(XDisplay& x, const Rect& painted, std::string& why) = 0;
  const Rect& Screen() const { return screen_; }
  // Once the flood is written: waits until the terminal has taken it all.
  virtual bool TakeFlood(std::string& why) = 0;
  // Checks the last screen beyond what the picture shows.
  virtual bool CheckMore(const wpl::Surface&, std::string&) { return true; }
  void End() {
    process_->Signal(SIGTERM);
    process_->WaitExit(kWaitMs);
  }

  pid_t Pid() const { return process_->Pid(); }
  int HostFd() const { return hostFd_; }

 protected:
  std::string dir_;
  std::unique_ptr<e2e::Process> process_;
  int hostFd_ = -1;
  Rect screen_{};
};

class OursSide : public Side {
 public:
  OursSide(const Paths& paths, std::string display, std::string dir)
      : paths_(paths), display_(std::move(display)) {
    dir_ = std::move(dir);
  }
  ~OursSide() override {
    if (hostFd_ >= 0) close(hostFd_);
    if (slaveFd_ >= 0) close(slaveFd_);
  }

  bool Start(const std::string& display, std::string& why) override {
    if (openpty(&hostFd_, &slaveFd_, nullptr, nullptr, nullptr) != 0) {
      why = std::string("openpty: ") + std::strerror(errno);
      return false;
    }
    // The program opens its line by the path; it inherits neither end.
    fcntl(hostFd_, F_SETFD, FD_CLOEXEC);
    fcntl(slaveFd_, F_SETFD, FD_CLOEXEC);
    fcntl(hostFd_, F_SETFL, O_NONBLOCK);
    termios tio{};
    tcgetattr(slaveFd_, &tio);
    cfmakeraw(&tio);
    tcsetattr(slaveFd_, TCSANOW, &tio);
    // The machine's pty numbers are shared: the program is given a path
    // of the run's own.
    const std::string com1 = dir_ + "/com1";
    if (symlink(ttyname(slaveFd_), com1.c_str()) != 0) {
      why = std::string("symlink: ") + std::strerror(errno);
      return false;
    }
    socketPath_ = dir_ + "/probe.sock";
    std::vector<std::string> env =
        e2e::CleanEnvironment({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
                               "WPL_COM1=" + com1, "WPL_PROBE=" + socketPath_});
    if (!display_.empty()) env.push_back("WPL_DISPLAY=" + display_);
    process_ =
        e2e::Process::Start({paths_.program}, env, &why, -1, paths_.samples);
    return process_ != nullptr;
  }

  bool Ready(XDisplay& x, const Rect&, std::string& why) override {
    probe_ = e2e::ProbeClient::Connect(socketPath_, kWaitMs, &why);
    if (!probe_) return false;
    if (!WaitFor("Zov1", "Orvane Test Application")) {
      why = "no main window";
      return false;
    }
    // Terminal > Session, from the keyboard.
    x.Key("Alt_L", true);
    x.Key("t", true);
    x.Key("t", false);
    x.Key("Alt_L", false);
    if (!WaitFor("#32768", "")) {
      why = "Alt+T opened no menu";
      return false;
    }
    x.Key("s", true);
    x.Key("s", false);
    std::optional<e2e::Json> term = WaitFor("Zov1Term", "IBM Host Session");
    std::optional<e2e::Json> placed = probe_->Request("display");
    if (!term || !placed) {
      why = "no terminal window";
      return false;
    }
    const e2e::Json& client = (*term)["client"];
    const e2e::Json& window = (*placed)["window"];
    const e2e::Json& picture = (*placed)["picture"];
    if (picture["cx"].AsInt() != (*placed)["cx"].AsInt()) {
      why = "the desktop's picture is scaled on the display";
      return false;
    }
    screen_ =
        Rect{window["x"].AsInt() + picture["x"].AsInt() + client[0].AsInt(),
             window["y"].AsInt() + picture["y"].AsInt() + client[1].AsInt(),
             client[2].AsInt() - client[0].AsInt(),
             client[3].AsInt() - client[1].AsInt()};
    return true;
  }

  bool TakeFlood(std::string& why) override {
    const Clock::time_point t0 = Clock::now();
    int pending = 1;
    while (ioctl(slaveFd_, FIONREAD, &pending) == 0 && pending > 0) {
      if (MsSince(t0) > kFloodMs) break;
      SleepMs(10);
    }
    if (pending != 0) why = "the program did not read the whole flood";
    return pending == 0;
  }

  // The picture the probe gives is the one our screen model drew from
  // the same bytes, pixel for pixel, but for the caret's cell.
  bool CheckMore(const wpl::Surface& reference, std::string& why) override {
    std::optional<std::vector<uint8_t>> png = probe_->Screen();
    wpl::Surface screen;
    if (!png || !wpl::gdi::DecodePng(*png, screen)) {
      why = "no screen from the probe";
      return false;
    }
    std::optional<e2e::Json> term = WaitFor("Zov1Term", "IBM Host Session");
    if (!term) return false;
    const int left = (*term)["client"][0].AsInt();
    const int top = (*term)["client"][1].AsInt();
    const int caretX = xMargin + nCol * cxChar,
              caretY = yMargin + nRow * cyLine;
    for (int y = 0; y < std::min(reference.cy, screen_.cy); y++) {
      for (int x = 0; x < std::min(reference.cx, screen_.cx); x++) {
        if (x >= caretX && x < caretX + cxChar && y >= caretY &&
            y < caretY + cyLine)
          continue;
        if (screen.At(left + x, top + y) != reference.At(x, y)) {
          why = "the terminal differs from the screen model's picture at " +
                std::to_string(x) + "," + std::to_string(y);
          return false;
        }
      }
    }
    return true;
  }

 private:
  std::optional<e2e::Json> WaitFor(std::string_view cls,
                                   std::string_view text) {
    const Clock::time_point t0 = Clock::now();
    while (MsSince(t0) < kWaitMs) {
      std::optional<e2e::Json> tree = probe_->Request("tree");
      if (tree) {
        if (const e2e::Json* w = e2e::FindWindow(*tree, cls, text)) return *w;
      }
      SleepMs(10);
    }
    return std::nullopt;
  }

  const Paths& paths_;
  const std::string display_;
  int slaveFd_ = -1;
  std::string socketPath_;
  std::unique_ptr<e2e::ProbeClient> probe_;
};

class PeerSide : public Side {
 public:
  PeerSide(Terminal terminal, const Paths& paths, std::string dir)
      : terminal_(terminal), paths_(paths) {
    dir_ = std::move(dir);
  }
  ~PeerSide() override {
    if (hostFd_ >= 0) close(hostFd_);
    if (listenFd_ >= 0) close(listenFd_);
    unlink(socketPath_.c_str());
  }

  bool Start(const std::string& display, std::string& why) override {
    socketPath_ = dir_ + "/host.sock";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath_.c_str(), sizeof addr.sun_path - 1);
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 ||
        bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 1) != 0) {
      why = std::string("host socket: ") + std::strerror(errno);
      return false;
    }
    std::vector<std::string> argv =
        terminal_ == Terminal::kXterm
            ? std::vector<std::string>{"/usr/bin/xterm", "-fa",   kFont,
                                       "-geometry",      "80x25", "-e"}
            : std::vector<std::string>{"/usr/bin/stterm", "-f", kFont, "-g",
                                       "80x25",           "-e"};
    argv.push_back(paths_.relay);
    argv.push_back(socketPath_);
    process_ = e2e::Process::Start(
        argv, e2e::CleanEnvironment({"DISPLAY=" + display}), &why, -1, dir_);
    return process_ != nullptr;
  }

  bool Ready(XDisplay&, const Rect& painted, std::string& why) override {
    pollfd pfd{listenFd_, POLLIN, 0};
    if (poll(&pfd, 1, kWaitMs) <= 0 ||
        (hostFd_ = accept4(listenFd_, nullptr, nullptr,
                           SOCK_CLOEXEC | SOCK_NONBLOCK)) < 0) {
      why = "the relay never connected: " + process_->Stderr();
      return false;
    }
    screen_ = painted;
    return true;
  }

  bool TakeFlood(std::string& why) override {
    // The answer to a cursor position request comes once the terminal has
    // read everything before it.
    if (!WriteWithin(hostFd_, "\033[6n", kWaitMs, why)) return false;
    const Clock::time_point t0 = Clock::now();
    std::string answer;
    while (answer.find('R') == std::string::npos && MsSince(t0) < kFloodMs)
      answer += ReadSome(hostFd_, 1000);
    if (answer.find('R') == std::string::npos) {
      why = "no answer to the position request after the flood";
      return false;
    }
    return true;
  }

 private:
  const Terminal terminal_;
  const Paths& paths_;
  int listenFd_ = -1;
  std::string socketPath_;
};

// Presses a key, lets the host answer with the echo of the press and waits
// until its cell changes on the screen; milliseconds from the press.
std::optional<double> KeyToScreen(XDisplay& x, Side& side, const Cells& cells,
                                  int press, std::string& why) {
  const int px = side.Screen().x + CellMidX(cells, EchoColumn(press));
  const int py = side.Screen().y + CellMidY(cells, kEchoRow);
  const Clock::time_point t0 = Clock::now();
  x.Key("a", true);
  x.Key("a", false);
  bool echoed = false;
  while (MsSince(t0) < kWaitMs) {
    if (!echoed && !ReadSome(side.HostFd(), 0).empty()) {
      if (!WriteWithin(side.HostFd(), Echo(press), kWaitMs, why))
        return std::nullopt;
      echoed = true;
    }
    if (echoed && x.Pixel(px, py) == cells.reverse) return MsSince(t0);
  }
  why = echoed ? "the echo of a key never showed" : "a key press sent nothing";
  return std::nullopt;
}

std::string TempDir() {
  char dir[] = "/tmp/zov-peers-XXXXXX";
  return mkdtemp(dir) ? dir : "";
}

}  // namespace

const char* Name(Terminal terminal) {
  switch (terminal) {
    case Terminal::kOurs:
      return "zov1";
    case Terminal::kXterm:
      return "xterm";
    case Terminal::kSt:
      return "st";
  }
  return "?";
}

bool RunSession(Terminal terminal, const Paths& paths, const Settings& settings,
                const std::string& hostOutput, const wpl::Surface& reference,
                Figures& figures, std::string& why) {
  const std::string dir = TempDir();
  if (dir.empty()) {
    why = "mkdtemp failed";
    return false;
  }
  struct RemoveDir {
    std::string dir;
    ~RemoveDir() { std::filesystem::remove_all(dir); }
  } removeDir{dir};

  std::unique_ptr<e2e::Xvfb> xvfb = e2e::Xvfb::Start(1280, 1024, kWaitMs, &why);
  if (!xvfb) return false;
  std::unique_ptr<XDisplay> x = XDisplay::Open(xvfb->Display(), why);
  if (!x) return false;
  std::unique_ptr<Side> side;
  if (terminal == Terminal::kOurs)
    side = std::make_unique<OursSide>(paths, settings.display, dir);
  else
    side = std::make_unique<PeerSide>(terminal, paths, dir);

  const Clock::time_point t0 = Clock::now();
  if (!side->Start(xvfb->Display(), why)) return false;
  std::optional<Rect> painted;
  while (!(painted = x->PaintedWindow()) && MsSince(t0) < kWaitMs) SleepMs(1);
  if (!painted) {
    why = "no window was painted";
    return false;
  }
  figures.startupMs = MsSince(t0);
  // No window manager: the keyboard goes where the pointer is.
  x->MovePointer(painted->x + painted->cx / 2, painted->y + painted->cy / 2);
  if (!side->Ready(*x, *painted, why)) return false;

  SleepMs(1000);
  const double idle0 = CpuSeconds(side->Pid());
  SleepMs(settings.idleSeconds * 1000);
  figures.idlePercent =
      (CpuSeconds(side->Pid()) - idle0) / settings.idleSeconds * 100;

  const double flood0 = CpuSeconds(side->Pid());
  if (!WriteWithin(side->HostFd(), hostOutput, kFloodMs, why)) {
    why = "the flood: " + why;
    return false;
  }
  if (!side->TakeFlood(why)) return false;
  if (!WaitIdle(side->Pid(), kFloodMs)) {
    why = "the terminal never went idle after the flood";
    return false;
  }
  figures.floodNsPerByte =
      (CpuSeconds(side->Pid()) - flood0) / double(hostOutput.size()) * 1e9;

  // A terminal held off the processor by the machine's other work may
  // paint after it looked idle: the last screen has a while to show.
  std::optional<Cells> cells;
  const Clock::time_point shown0 = Clock::now();
  while (!cells && MsSince(shown0) < kWaitMs) {
    wpl::Surface picture;
    why = "no picture of the terminal";
    if (x->Grab(side->Screen(), picture)) cells = ReadLastScreen(picture, why);
    if (!cells) SleepMs(50);
  }
  if (!cells) {
    why = "the last screen: " + why;
    return false;
  }
  // Read before the probe is asked for the screen: its picture (a copy of
  // the screen and the PNG) is this benchmark's instrument, not the
  // program's use, and no peer pays for one.
  figures.peakRssMb = PeakResidentMb(side->Pid());
  if (!side->CheckMore(reference, why)) return false;
  figures.cellCx = cells->cx;
  figures.cellCy = cells->cy;

  std::vector<double> delays;
  for (int press = 0; press < settings.keyPresses; press++) {
    // Presses fall at different points of a timer's period.
    SleepMs(20 + (press * 37) % 90);
    std::optional<double> ms = KeyToScreen(*x, *side, *cells, press, why);
    if (!ms) return false;
    delays.push_back(*ms);
  }
  std::sort(delays.begin(), delays.end());
  figures.keyMedianMs = delays.empty() ? 0 : delays[delays.size() / 2];

  side->End();
  return true;
}

}  // namespace peers
