// A built program of the platform running for an end-to-end test: on its
// own Xvfb display through SDL2 (or headless), with the probe
// interface on, driven like a user would drive it and checked through the
// window tree and the screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "probe_client.h"
#include "json.h"
#include "process.h"
#include "xtools.h"
#include "xvfb.h"

namespace e2e {

struct ProgramOptions {
  std::string path;               // the program's executable
  std::vector<std::string> args;  // its command line
  std::vector<std::string> env;   // more NAME=VALUE settings
  std::string dir;                // the folder it runs in; empty: the test's
  bool headless = false;          // WPL_DISPLAY=headless, no X server
  int cxScreen = 1024;
  int cyScreen = 768;
  int cxDisplay = 1280;  // the Xvfb screen
  int cyDisplay = 1024;
};

struct Point {
  int x;
  int y;
};

class ProgramSession {
 public:
  // Starts the display and the program and waits until the program answers
  // on its probe socket.
  static std::unique_ptr<ProgramSession> Start(const ProgramOptions& options,
                                               std::string* pError);
  // Kills the program if it still runs and removes its files.
  ~ProgramSession();

  Process& Program() { return *program_; }
  ProbeClient& Probe() { return *probe_; }
  // The program's probe socket, for a test that speaks to it directly.
  const std::string& ProbePath() const { return socketPath_; }
  // Only with a display (not headless).
  XTools& X() { return *xtools_; }

  std::optional<Json> Tree() { return probe_->Request("tree"); }
  // Waits (at most ms) until a window whose class and text match (empty
  // matches any) is visible somewhere in the tree; returns it.
  std::optional<Json> WaitForWindow(std::string_view cls, std::string_view text,
                                    int ms);

  // Where a pixel of the desktop's screen is on the X display: the middle
  // of its picture in the host window.
  std::optional<Point> DisplayPoint(int x, int y);
  // A left click on a pixel of the desktop's screen.
  bool Click(int x, int y);

  // Waits for the program's end (at most ms); its wait status.
  std::optional<int> WaitExit(int ms) { return program_->WaitExit(ms); }

 private:
  ProgramSession() = default;

  std::string dir_;
  std::string socketPath_;
  std::unique_ptr<Xvfb> xvfb_;
  std::unique_ptr<XTools> xtools_;
  std::unique_ptr<Process> program_;
  std::unique_ptr<ProbeClient> probe_;
};

// The first visible window, depth first and topmost first, whose class and
// text match (an empty string matches any); nullptr when there is none.
const Json* FindWindow(const Json& tree, std::string_view cls,
                       std::string_view text);

}  // namespace e2e
