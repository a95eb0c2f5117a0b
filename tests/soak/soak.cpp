// A long run of the real program on its own X display with a hostile host on
// COM1 and a user who presses keys, clicks and uses the menus at random:
// every probe request must be answered within a second, memory and
// descriptors must stay flat, the terminal must show what the host sent
// whenever the host is quiet, and the program must end cleanly with no
// sanitizer report.
//
//   zov1_soak [--minutes N] [--seed S] [--keep] [--verbose]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/zov1ids.h"
#include "hostile_output.h"
#include "program_session.h"
#include "pty_host.h"
#include "resource_use.h"
#include "terminal_reference.h"
#include "wait.h"
#include "wpl/surface_dc.h"

namespace soak {
namespace {

using Clock = std::chrono::steady_clock;
using e2e::BoxOf;
using e2e::Child;

constexpr double kLatencyBoundMs = 1000;
constexpr std::string_view kPopup = "#32768";
constexpr std::string_view kDialog = "#32770";
constexpr std::string_view kMain = "Zov1";
constexpr std::string_view kViewer = "Zov1View";
constexpr std::string_view kTerminal = "Zov1Term";
constexpr std::string_view kCommCaption = "Configure Communications";
// The most viewers open at once; beyond it the user closes some.
constexpr int kMaxViewers = 4;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The visible top-level windows of a tree, icons too, topmost first.
std::vector<const e2e::Json*> TopLevels(const e2e::Json& tree) {
  std::vector<const e2e::Json*> out;
  for (const e2e::Json& w : tree["windows"].Items())
    if (w["visible"].AsBool()) out.push_back(&w);
  return out;
}

int Count(const e2e::Json& tree, std::string_view cls) {
  int n = 0;
  for (const e2e::Json* w : TopLevels(tree))
    n += (*w)["class"].AsString() == cls;
  return n;
}

// The key that chooses a menu item by its mnemonic ("&View" gives "v").
std::string Mnemonic(const std::string& text) {
  size_t amp = text.find('&');
  if (amp == std::string::npos || amp + 1 >= text.size()) return {};
  char ch =
      static_cast<char>(tolower(static_cast<unsigned char>(text[amp + 1])));
  return std::string(1, ch);
}

struct Options {
  double minutes = 1;
  unsigned seed = std::random_device{}();
  bool keep = false;
  bool verbose = false;
};

class Soak {
 public:
  explicit Soak(const Options& options)
      : options_(options),
        rng_(options.seed),
        // Floods grow with the run, so that the terminal (which reads
        // about 10 KB a second) gets through several.
        hostile_(rng_, std::clamp<size_t>(
                           static_cast<size_t>(options.minutes * 60 * 1300),
                           16 << 10, 2 << 20)) {}
  int Run();

 private:
  // Every probe request goes through these, to be timed.
  std::optional<e2e::Json> Tree();
  std::optional<wpl::Surface> Screen();
  void Timed(double ms, const char* what);

  void PumpHost();
  void NextBurst();
  void Idle(int ms);

  bool Setup(std::string* pError);
  void RandomAction();
  void Key(const std::string& keys);
  void Click(int x, int y);
  void ClickIn(const e2e::Json& rect, std::optional<int> dy = std::nullopt);
  bool Activate(std::string_view cls);
  bool WaitFor(std::string_view cls, bool present, int ms = 20000);
  void UseMenu(const e2e::Json& window);
  void HandleDialog(const e2e::Json& dialog);
  void ToggleTerminal(const e2e::Json& tree);
  bool CloseViewer();
  bool Quiet();
  bool Checkpoint();
  void SampleResources();
  bool Finish();
  void Fail(const std::string& why) {
    if (failures_.empty()) std::cerr << "soak: " << why << "\n";
    failures_.push_back(why);
  }
  void Summary();
  void Log(const std::string& what) {
    if (options_.verbose)
      fprintf(stderr, "%8.1f s  %s\n", MsSince(start_) / 1000, what.c_str());
  }

  int Uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
  }

  const Options options_;
  std::mt19937 rng_;
  HostileOutput hostile_;
  std::string dir_;
  serial_test::PtyHost host_;
  std::unique_ptr<e2e::ProgramSession> session_;
  TerminalReference reference_;
  std::ofstream record_;

  Clock::time_point start_;
  Burst burst_{"none", {}, 0};
  size_t burstSent_ = 0;
  Clock::time_point pauseEnd_;
  bool paused_ = false;  // the host holds back for a look at the screen
  bool terminalOpen_ = false;
  std::string unchecked_;  // sent since the last look

  std::vector<double> latencies_;
  double maxLatency_ = 0;
  const char* slowest_ = "";
  std::vector<Sample> samples_;
  long bytesSent_ = 0;
  long bytesReceived_ = 0;
  long actions_ = 0;
  long menusUnopened_ = 0;
  int menusUnopenedInARow_ = 0;
  int checks_ = 0;
  int checksSkipped_ = 0;
  std::vector<std::string> failures_;
};

void Soak::Timed(double ms, const char* what) {
  latencies_.push_back(ms);
  if (ms > maxLatency_) {
    maxLatency_ = ms;
    slowest_ = what;
  }
  if (ms > kLatencyBoundMs) {
    Fail(std::string("a ") + what + " request took " + std::to_string(ms) +
         " ms");
  }
}

std::optional<e2e::Json> Soak::Tree() {
  Clock::time_point t = Clock::now();
  std::optional<e2e::Json> tree = session_->Probe().Request("tree");
  Timed(MsSince(t), "tree");
  if (!tree) Fail("no answer to a tree request");
  return tree;
}

std::optional<wpl::Surface> Soak::Screen() {
  Clock::time_point t = Clock::now();
  std::optional<std::vector<uint8_t>> png = session_->Probe().Screen();
  Timed(MsSince(t), "screen");
  wpl::Surface screen;
  if (!png || !wpl::gdi::DecodePng(*png, screen)) {
    Fail("no screen from the probe");
    return std::nullopt;
  }
  return screen;
}

// Sends what the line takes of the burst while the terminal reads, and
// swallows whatever the program sends.
void Soak::PumpHost() {
  char buf[4096];
  ssize_t n;
  while ((n = read(host_.Master(), buf, sizeof buf)) > 0) bytesReceived_ += n;
  if (paused_ || !terminalOpen_ || burstSent_ == burst_.bytes.size()) return;
  std::string_view rest = std::string_view(burst_.bytes).substr(burstSent_);
  size_t sent = host_.Send(rest.substr(0, 16 << 10));
  if (sent == 0) return;
  record_.write(rest.data(), static_cast<std::streamsize>(sent));
  unchecked_.append(rest.data(), sent);
  burstSent_ += sent;
  bytesSent_ += static_cast<long>(sent);
  if (burstSent_ == burst_.bytes.size())
    pauseEnd_ = Clock::now() + std::chrono::milliseconds(burst_.pauseMs);
}

void Soak::NextBurst() {
  burst_ = hostile_.Next();
  burstSent_ = 0;
  Log(std::string("host: ") + burst_.kind + ", " +
      std::to_string(burst_.bytes.size()) + " bytes");
  pauseEnd_ = Clock::now() + std::chrono::milliseconds(burst_.pauseMs);
}

void Soak::Idle(int ms) {
  Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    PumpHost();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Soak::Key(const std::string& keys) {
  Log("key " + keys);
  if (!session_->X().Key(keys)) Fail("xdotool key " + keys + " failed");
  ++actions_;
}

void Soak::Click(int x, int y) {
  Log("click " + std::to_string(x) + "," + std::to_string(y));
  if (!session_->Click(x, y))
    Fail("no click at " + std::to_string(x) + "," + std::to_string(y));
  ++actions_;
}

void Soak::ClickIn(const e2e::Json& rect, std::optional<int> dy) {
  Box b = BoxOf(rect);
  Click((b.left + b.right) / 2, dy ? b.top + *dy : (b.top + b.bottom) / 2);
}

bool Soak::WaitFor(std::string_view cls, bool present, int ms) {
  return e2e::WaitUntil(
      [&] {
        PumpHost();
        std::optional<e2e::Json> tree = Tree();
        return tree && (Count(*tree, cls) > 0) == present;
      },
      ms);
}

// A point of the window's caption, or else of its client area, that no
// window above it covers.
std::optional<std::pair<int, int>> UncoveredPoint(
    const std::vector<const e2e::Json*>& tops, const e2e::Json& target) {
  const Box r = BoxOf(target["rect"]);
  const Box c = BoxOf(target["client"]);
  auto covered = [&](int x, int y) {
    for (const e2e::Json* w : tops) {
      if (w == &target) return false;
      Box o = BoxOf((*w)["rect"]);
      if (x >= o.left && x < o.right && y >= o.top && y < o.bottom) return true;
    }
    return false;
  };
  // Along the caption left of the middle, clear of its buttons, then rows
  // of the client area.
  for (int x = r.left + 30; x < r.left + (r.right - r.left) / 2; x += 16)
    if (!covered(x, r.top + 8)) return std::make_pair(x, r.top + 8);
  for (int y = c.top + 4; y < c.bottom; y += 12)
    for (int x = c.left + 4; x < c.right; x += 24)
      if (!covered(x, y)) return std::make_pair(x, y);
  return std::nullopt;
}

// Clicks a part of the topmost window of that class of that class; whether it
// is then the topmost window of all.
bool Soak::Activate(std::string_view cls) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::optional<e2e::Json> tree = Tree();
    if (!tree) return false;
    std::vector<const e2e::Json*> tops = TopLevels(*tree);
    const e2e::Json* target = nullptr;
    for (const e2e::Json* w : tops) {
      if ((*w)["class"].AsString() == cls) {
        target = w;
        break;
      }
    }
    if (!target) return false;
    if (tops.front() == target &&
        (*tree)["active"].AsInt() == (*target)["hwnd"].AsInt() &&
        !(*target)["iconic"].AsBool())
      return true;
    if ((*target)["iconic"].AsBool()) {
      ClickIn((*target)["rect"]);
      Key("alt+space");
      if (WaitFor(kPopup, true)) Key("r");
      continue;
    }
    std::optional<std::pair<int, int>> p = UncoveredPoint(tops, *target);
    if (!p) return false;
    Click(p->first, p->second);
    Idle(50);
  }
  return false;
}

// A popup of the window's menu opened with its Alt key, then an item of it
// chosen by its key or, where every row is an item, by a click on its row.
void Soak::UseMenu(const e2e::Json& window) {
  const e2e::Json& bar = window["menu"];
  // An icon shows no menu bar to open.
  if (bar.size() == 0 || window["iconic"].AsBool()) return;
  const e2e::Json& popup = bar[Uniform(0, static_cast<int>(bar.size()) - 1)];
  std::string key = Mnemonic(popup["text"].AsString());
  if (key.empty()) return;
  std::vector<const e2e::Json*> items;
  bool fOnlyItems = true;
  for (const e2e::Json& item : popup["items"].Items()) {
    if (item["separator"].AsBool() || item["grayed"].AsBool() ||
        item["disabled"].AsBool()) {
      fOnlyItems = false;
      continue;
    }
    // Leaving the program ends the run before its time.
    if (window["class"].AsString() == kMain && item["id"].AsInt() == IDM_EXIT) {
      fOnlyItems = false;
      continue;
    }
    items.push_back(&item);
  }
  if (items.empty()) return;
  Key("alt+" + key);
  // A key the display lost now and then under load is not the program's
  // fault; one that never opens the menu again is.
  if (!WaitFor(kPopup, true, 5000)) {
    ++menusUnopened_;
    Log("alt+" + key + " opened no popup menu");
    if (++menusUnopenedInARow_ == 3)
      Fail("alt+" + key + " opened no popup menu, three times in a row");
    return;
  }
  menusUnopenedInARow_ = 0;
  int choice = Uniform(0, static_cast<int>(items.size()) - 1);
  if (fOnlyItems && Uniform(0, 1)) {
    std::optional<e2e::Json> tree = Tree();
    const e2e::Json* menu = tree ? e2e::FindWindow(*tree, kPopup, "") : nullptr;
    if (menu) {
      Box c = BoxOf((*menu)["client"]);
      int rowHeight = (c.bottom - c.top) / static_cast<int>(items.size());
      Click((c.left + c.right) / 2, c.top + choice * rowHeight + rowHeight / 2);
      return;
    }
  }
  std::string itemKey = Mnemonic((*items[choice])["text"].AsString());
  Key(itemKey.empty() ? "Escape" : itemKey);
}

// A message box is answered; the port settings are either cancelled or
// given valid values and taken.
void Soak::HandleDialog(const e2e::Json& dialog) {
  if (dialog["text"].AsString() != kCommCaption || Uniform(0, 1) == 0) {
    const e2e::Json* button = Child(dialog, IDCANCEL);
    if (!button) button = Child(dialog, IDOK);
    if (button) {
      ClickIn((*button)["rect"]);
    } else {
      Key("Return");
    }
    return;
  }
  static const char* const kSpeeds[] = {"300", "1200", "2400", "9600", "19200"};
  const e2e::Json* parity =
      Child(dialog, Uniform(0, 1) ? IDD_EVEN7 : IDD_NONE8);
  const e2e::Json* port = Child(dialog, IDD_COM1);
  const e2e::Json* speed = Child(dialog, IDD_SPEED);
  const e2e::Json* ok = Child(dialog, IDOK);
  if (!parity || !port || !speed || !ok) {
    Fail("the port settings dialog lacks a control");
    return;
  }
  ClickIn((*port)["rect"]);
  ClickIn((*parity)["rect"]);
  ClickIn((*speed)["rect"]);
  Key("End");
  Key("shift+Home");
  if (!session_->X().Type(kSpeeds[Uniform(0, 4)])) Fail("xdotool type failed");
  Idle(100);
  ClickIn((*ok)["rect"]);
}

bool Soak::CloseViewer() {
  if (!Activate(kViewer)) return false;
  Key("alt+i");
  if (!WaitFor(kPopup, true)) return false;
  Key("x");
  return WaitFor(kPopup, false);
}

// Before the terminal closes the host falls silent and the screen is
// checked, so that no byte is left unread; a terminal opened again reads
// sequences afresh.
void Soak::ToggleTerminal(const e2e::Json& tree) {
  if (Count(tree, kTerminal) > 0) {
    if (!Checkpoint()) return;
    paused_ = true;
    if (Activate(kTerminal)) {
      Key("alt+space");
      if (WaitFor(kPopup, true)) {
        Key("c");
        if (WaitFor(kTerminal, false)) {
          terminalOpen_ = false;
        } else {
          Fail("the terminal did not close");
        }
      }
    }
    paused_ = false;
  } else {
    if (!Activate(kMain)) return;
    Key("alt+t");
    if (!WaitFor(kPopup, true)) return;
    Key("s");
    if (!WaitFor(kTerminal, true)) {
      Fail("Terminal > Session opened no terminal");
      return;
    }
    reference_.Reopened();
    terminalOpen_ = true;
  }
}

void Soak::RandomAction() {
  std::optional<e2e::Json> tree = Tree();
  if (!tree) return;
  const bool fTerminal = Count(*tree, kTerminal) > 0;
  if (terminalOpen_ && !fTerminal) {
    Fail("the terminal closed by itself");
    return;
  }
  if (!terminalOpen_ && fTerminal) {
    // Opened from the menu at random; the host has been silent since the
    // last one closed.
    reference_.Reopened();
    terminalOpen_ = true;
  }
  if (e2e::FindWindow(*tree, kPopup, "")) {
    Key("Escape");
    return;
  }
  if (const e2e::Json* dialog = e2e::FindWindow(*tree, kDialog, "")) {
    HandleDialog(*dialog);
    return;
  }
  std::vector<const e2e::Json*> tops = TopLevels(*tree);
  if (tops.empty()) {
    Fail("no window is showing");
    return;
  }
  const e2e::Json* active = nullptr;
  for (const e2e::Json* w : tops)
    if ((*w)["hwnd"].AsInt() == (*tree)["active"].AsInt()) active = w;
  const std::string cls = active ? (*active)["class"].AsString() : "";

  int roll = Uniform(0, 99);
  if (roll < 30) {
    if (cls == kTerminal) {
      static const char* const kKeys[] = {
          "F1",     "F3",        "F10",    "F12",    "Left",   "Up",
          "Next",   "End",       "Delete", "Insert", "Prior",  "ctrl+Prior",
          "Return", "BackSpace", "Tab",    "Escape", "ctrl+c", "shift+a"};
      if (Uniform(0, 2) == 0) {
        std::string text;
        for (int i = Uniform(1, 12); i > 0; --i)
          text += static_cast<char>(Uniform(0x20, 0x7E));
        if (!session_->X().Type(text)) Fail("xdotool type failed");
        ++actions_;
      } else {
        Key(kKeys[Uniform(0, std::size(kKeys) - 1)]);
      }
    } else {
      // Keys that move about a list or an item, none that leaves or opens
      // the menu bar.
      static const char* const kKeys[] = {"Up",   "Down", "Prior", "Next",
                                          "Home", "End",  "space", "Return",
                                          "Left", "Right"};
      Key(kKeys[Uniform(0, std::size(kKeys) - 1)]);
    }
  } else if (roll < 50) {
    if (active && (cls == kMain || cls == kViewer)) UseMenu(*active);
  } else if (roll < 70) {
    // Somewhere in the client area of any window, which brings it up.
    const e2e::Json* w = tops[Uniform(0, static_cast<int>(tops.size()) - 1)];
    Box c = BoxOf((*w)["client"]);
    if (!(*w)["iconic"].AsBool() && c.right - c.left > 4 &&
        c.bottom - c.top > 4) {
      int x = Uniform(c.left + 1, c.right - 2);
      int y = Uniform(c.top + 1, c.bottom - 2);
      Click(x, y);
      if (Uniform(0, 3) == 0) Click(x, y);
    }
  } else if (roll < 80) {
    if (Count(*tree, kViewer) >= kMaxViewers || Uniform(0, 2) == 0) {
      CloseViewer();
    } else if (Activate(kMain)) {
      Key("alt+a");
      if (WaitFor(kPopup, true)) Key("v");
    }
  } else if (roll < 87) {
    ToggleTerminal(*tree);
  } else if (roll < 94) {
    if (Activate(kMain)) {
      Key("alt+t");
      if (WaitFor(kPopup, true)) Key("c");
    }
  } else if (roll < 97) {
    if (Activate(kMain)) {
      Key("alt+space");
      if (WaitFor(kPopup, true)) Key("b");
    }
  } else {
    Checkpoint();
  }
}

// Closes what would cover the terminal or hold the keyboard.
bool Soak::Quiet() {
  for (int i = 0; i < 20; ++i) {
    std::optional<e2e::Json> tree = Tree();
    if (!tree) return false;
    if (e2e::FindWindow(*tree, kPopup, "")) {
      Key("Escape");
    } else if (const e2e::Json* dialog = e2e::FindWindow(*tree, kDialog, "")) {
      const e2e::Json* button = Child(*dialog, IDCANCEL);
      if (!button) button = Child(*dialog, IDOK);
      if (button) {
        ClickIn((*button)["rect"]);
      } else {
        Key("Return");
      }
    } else {
      return true;
    }
    Idle(100);
  }
  Fail("a menu or dialog would not go away");
  return false;
}

// The host falls silent, the program reads all that is on the line, and the
// terminal must then show what the reference drew from the same bytes.
bool Soak::Checkpoint() {
  paused_ = true;
  struct Resume {
    Soak& soak;
    ~Resume() { soak.paused_ = false; }
  } resume{*this};
  SampleResources();
  if (!Quiet()) return false;
  if (!terminalOpen_) return true;
  if (!e2e::WaitUntil(
          [&] {
            PumpHost();
            return host_.SlaveInputQueued() == 0;
          },
          120000)) {
    Fail("the program stopped reading the line");
    return false;
  }
  // What the port has taken from the line is shown at the next ticks.
  Idle(400);
  // Viewers that hide the whole terminal are closed, the main window
  // made an icon.
  while (!Activate(kTerminal) && CloseViewer()) {
  }
  if (!Activate(kTerminal) && Activate(kMain)) {
    Key("alt+space");
    if (WaitFor(kPopup, true)) Key("n");
    WaitFor(kPopup, false);
  }
  if (!Activate(kTerminal)) {
    Log("look skipped: the terminal cannot be brought up");
    ++checksSkipped_;
    return false;
  }
  reference_.Feed(unchecked_);
  unchecked_.clear();
  std::string why;
  std::optional<wpl::Surface> screen;
  std::optional<e2e::Json> term;
  bool fShows = e2e::WaitUntil(
      [&] {
        PumpHost();
        std::optional<e2e::Json> tree = Tree();
        const e2e::Json* w =
            tree ? e2e::FindWindow(*tree, kTerminal, "") : nullptr;
        screen = Screen();
        return w && screen &&
               reference_.Shows(*screen, BoxOf((*w)["client"]), &why);
      },
      20000);
  if (!fShows) Fail("the terminal does not show what the host sent: " + why);
  // The last look is kept for a person to see; a failed one always.
  if (!fShows || options_.keep) {
    if (screen) wpl::gdi::WritePng(*screen, dir_ + "/screen.png");
    wpl::gdi::WritePng(reference_.Drawn(), dir_ + "/drawn.png");
    wpl::gdi::WritePng(reference_.Repainted(), dir_ + "/repainted.png");
  }
  if (!fShows) return false;
  ++checks_;
  Log("the terminal shows what the host sent");
  return true;
}

void Soak::SampleResources() {
  pid_t pid = session_->Program().Pid();
  samples_.push_back(Sample{MsSince(start_) / 1000, RssKb(pid), OpenFds(pid)});
}

bool Soak::Setup(std::string* pError) {
  char tmpl[] = "/tmp/zov-soak-XXXXXX";
  if (!mkdtemp(tmpl)) {
    *pError = "mkdtemp failed";
    return false;
  }
  dir_ = tmpl;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir_ + "/home", ec);
  fs::create_directories(dir_ + "/sanitizer", ec);
  fs::copy(SAMPLES_DIR, dir_ + "/work", fs::copy_options::recursive, ec);
  if (ec) {
    *pError = "cannot copy the samples: " + ec.message();
    return false;
  }
  // A name of our own for the line, whatever number the system handed out.
  const std::string com1 = dir_ + "/com1";
  if (symlink(host_.SlavePath().c_str(), com1.c_str()) != 0) {
    *pError = "cannot link " + com1;
    return false;
  }
  record_.open(dir_ + "/host.bin", std::ios::binary);

  // The program's children inherit these; sanitizer reports land in files
  // read at the end.  A small quarantine lets memory level off in minutes.
  setenv("HOME", (dir_ + "/home").c_str(), 1);
  const std::string log = "log_path=" + dir_ + "/sanitizer/report";
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* old = getenv(name);
    std::string value = old ? old : "";
    value += ":" + log;
    if (std::string(name) == "ASAN_OPTIONS") value += ":quarantine_size_mb=16";
    setenv(name, value.c_str(), 1);
  }
  // The reference measures the font as the program does.
  unsetenv("WPL_FONT");

  e2e::ProgramOptions program;
  program.path = ZOV1_PATH;
  program.dir = dir_ + "/work";
  program.env = {"WPL_COM1=" + com1};
  session_ = e2e::ProgramSession::Start(program, pError);
  if (!session_) return false;
  if (!reference_.IsOpen()) {
    *pError = "cannot make the reference surface";
    return false;
  }
  if (!WaitFor(kMain, true)) {
    *pError = "no main window; stderr: " + session_->Program().Stderr();
    return false;
  }
  std::optional<e2e::Json> tree = Tree();
  if (tree) ToggleTerminal(*tree);
  if (!terminalOpen_) {
    *pError = "no terminal window";
    return false;
  }
  return true;
}

bool Soak::Finish() {
  Checkpoint();
  if (!Quiet() || !Activate(kMain)) {
    Fail("cannot reach the main window to leave");
    return false;
  }
  Key("alt+c");
  if (WaitFor(kPopup, true)) Key("x");
  std::optional<int> status = session_->WaitExit(120000);
  if (!status) {
    Fail("the program did not end after Conference > Exit");
    return false;
  }
  if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    Fail("the program ended with status " + std::to_string(*status) +
         "; stderr: " + session_->Program().Stderr());
  }
  for (const auto& entry :
       std::filesystem::directory_iterator(dir_ + "/sanitizer")) {
    std::ifstream report(entry.path());
    std::string text((std::istreambuf_iterator<char>(report)),
                     std::istreambuf_iterator<char>());
    // A log may hold no more than the table of suppressed leaks.
    if (text.find("ERROR:") != std::string::npos ||
        text.find("runtime error") != std::string::npos ||
        text.find("SUMMARY:") != std::string::npos)
      Fail("sanitizer report " + entry.path().string() + ":\n" + text);
  }
  return failures_.empty();
}

void Soak::Summary() {
  std::vector<double> sorted = latencies_;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) {
    return sorted.empty()
               ? 0.0
               : sorted[static_cast<size_t>(q * (sorted.size() - 1))];
  };
  printf("soak: seed %u, %.1f minutes\n", options_.seed,
         MsSince(start_) / 60000);
  printf("  host sent %ld bytes, the program sent %ld\n", bytesSent_,
         bytesReceived_);
  printf("  %ld user actions (%ld menu keys opened no menu)\n", actions_,
         menusUnopened_);
  printf(
      "  %zu probe requests: median %.1f ms, 99%% %.1f ms, max %.1f ms (%s)\n",
      latencies_.size(), at(0.5), at(0.99), maxLatency_, slowest_);
  if (!samples_.empty()) {
    long maxRss = 0;
    for (const Sample& s : samples_) maxRss = std::max(maxRss, s.rssKb);
    const double seconds = samples_.back().seconds;
    const Peaks peaks = PeaksPastWarmUp(samples_, seconds);
    printf("  RSS peaks past %.0f s of warm-up: %ld KB, then %ld KB\n",
           WarmUp(seconds), peaks.first.rssKb, peaks.second.rssKb);
    printf("  RSS start %ld KB, end %ld KB, max %ld KB\n",
           samples_.front().rssKb, samples_.back().rssKb, maxRss);
    printf("  descriptors start %d, end %d\n", samples_.front().fds,
           samples_.back().fds);
  }
  printf("  screen checks passed %d, skipped %d\n", checks_, checksSkipped_);
  printf("  %s\n", failures_.empty() ? "PASS" : "FAIL");
  for (const std::string& f : failures_) printf("  failure: %s\n", f.c_str());
}

int Soak::Run() {
  start_ = Clock::now();
  std::string error;
  if (!Setup(&error)) {
    std::cerr << "soak: " << error << "\n";
    return 2;
  }
  const auto end =
      Clock::now() +
      std::chrono::milliseconds(static_cast<long>(options_.minutes * 60000));
  Clock::time_point nextAction = start_;
  Clock::time_point nextSample = start_;
  NextBurst();
  while (Clock::now() < end && failures_.empty()) {
    PumpHost();
    if (burstSent_ == burst_.bytes.size() && Clock::now() >= pauseEnd_) {
      if (burst_.bytes.empty() || Uniform(0, 3) == 0) Checkpoint();
      NextBurst();
    }
    if (Clock::now() >= nextSample) {
      SampleResources();
      nextSample = Clock::now() + std::chrono::seconds(5);
    }
    if (Clock::now() >= nextAction) {
      RandomAction();
      nextAction = Clock::now() + std::chrono::milliseconds(Uniform(20, 300));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  const double seconds = MsSince(start_) / 1000;
  if (failures_.empty()) {
    Finish();
    CheckFlat(samples_, seconds, failures_);
  }
  Summary();
  const bool fPass = failures_.empty();
  if (fPass && !options_.keep) {
    std::filesystem::remove_all(dir_);
  } else {
    printf("  files kept in %s\n", dir_.c_str());
  }
  return fPass ? 0 : 1;
}

}  // namespace
}  // namespace soak

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: zov1_soak [--minutes N] [--seed S] [--keep] [--verbose]\n"
      "Runs the program on its own X display for N minutes (1 unless given)\n"
      "with a hostile host on COM1 and random keys, clicks and menu use,\n"
      "then prints what it measured.  --seed repeats a run's choices,\n"
      "--keep keeps its folder, --verbose logs every action.  Exits 1 when\n"
      "a check failed.\n";
  soak::Options options;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      fputs(kUsage, stdout);
      return 0;
    } else if (strcmp(argv[i], "--minutes") == 0 && i + 1 < argc) {
      options.minutes = atof(argv[++i]);
    } else if (strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      options.seed = static_cast<unsigned>(strtoul(argv[++i], nullptr, 10));
    } else if (strcmp(argv[i], "--keep") == 0) {
      options.keep = true;
    } else if (strcmp(argv[i], "--verbose") == 0) {
      options.verbose = true;
    } else {
      fputs(kUsage, stderr);
      return 2;
    }
  }
  return soak::Soak(options).Run();
}
