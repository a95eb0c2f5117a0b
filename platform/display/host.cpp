// wpl::RunProgram: the settings, the display, the probe interface, the
// session-ending signals and the program's resources around one WinMain.
#include "wpl/host.h"

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/headless.h"
#include "display/probe.h"
#include "display/sdl_backend.h"
#include "display/settings.h"
#include "kernel/report.h"
#include "res/resources.h"
#include "user/desktop.h"

extern char** environ;

namespace wpl {
namespace {

constexpr int kSessionSignals[] = {SIGTERM, SIGHUP};

void EndSessionOnSignal(int) { user::RequestEndSession(); }

std::string ProgramName(int argc, char** argv) {
  if (argc < 1 || !argv[0] || !*argv[0]) return "program";
  std::string path = argv[0];
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// Everything a run holds besides the desktop, freed in the right order
// whether WinMain returns or the session ends inside a wait.
class Run {
 public:
  explicit Run(std::string name) : name_(std::move(name)) {}
  ~Run() { RestoreSignals(); }

  void Report(const std::string& message) const {
    wpl::Report("%s", message.c_str());
  }

  bool OpenDisplay(const Settings& settings) {
    std::string error;
    if (settings.display == DisplayKind::Sdl) {
      std::unique_ptr<SdlBackend> sdl = SdlBackend::Open(
          settings.cxScreen, settings.cyScreen, name_.c_str(), &error);
      if (!sdl) {
        Report(error);
        return false;
      }
      describe_ = [p = sdl.get()] {
        return "\"backend\":\"sdl\"," + p->DescribeJson();
      };
      display_ = std::move(sdl);
    } else {
      display_ = std::make_unique<HeadlessBackend>(
          settings.cxScreen, settings.cyScreen, HeadlessBackend::Clock::Real);
      describe_ = [] { return std::string("\"backend\":\"headless\""); };
    }
    return true;
  }

  void OpenProbe(const std::string& path) {
    std::string error;
    probeServer_ = ProbeServer::Open(path, *display_, describe_, &error);
    if (!probeServer_) {
      Report(error);
      return;
    }
    probed_ = std::make_unique<ProbedBackend>(*display_, *probeServer_);
  }

  DisplayBackend& DesktopBackend() { return probed_ ? *probed_ : *display_; }

  void CatchSessionSignals() {
    struct sigaction action {};
    action.sa_handler = EndSessionOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSessionSignals); ++i) {
      sigaction(kSessionSignals[i], &action, &previous_[i]);
    }
    signalsCaught_ = true;
  }

  void RestoreSignals() {
    if (!signalsCaught_) return;
    for (size_t i = 0; i < std::size(kSessionSignals); ++i) {
      sigaction(kSessionSignals[i], &previous_[i], nullptr);
    }
    signalsCaught_ = false;
  }

  // The socket goes away with the process's end; the display is left to
  // the exit, since the desktop still refers to it.
  void EndSession() {
    RestoreSignals();
    probeServer_.reset();
  }

 private:
  const std::string name_;
  std::unique_ptr<DisplayBackend> display_;
  std::function<std::string()> describe_;
  std::unique_ptr<ProbeServer> probeServer_;
  std::unique_ptr<ProbedBackend> probed_;
  struct sigaction previous_[std::size(kSessionSignals)]{};
  bool signalsCaught_ = false;
};

}  // namespace

int RunProgram(int argc, char** argv, WinMainProc pfnWinMain,
               ResourceBlob resources) {
  Run run(ProgramName(argc, argv));
  std::vector<std::string> problems;
  Settings settings = ReadSettings(environ, &problems);
  for (const std::string& problem : problems) run.Report(problem);

  if (!run.OpenDisplay(settings)) return 1;
  if (resources.size > 0) res::SetProgramResources(resources);
  if (!settings.probePath.empty()) run.OpenProbe(settings.probePath);

  user::OpenDesktop(run.DesktopBackend());
  // Ending the session leaves from inside a wait for input and never comes
  // back here: free what the run holds, then end the process.
  user::SetSessionEndHandler([&run] {
    run.EndSession();
    std::exit(0);
  });
  run.CatchSessionSignals();

  std::string commandLine = CommandLine(argc, argv);
  int exitCode =
      user::RunWinMain(pfnWinMain, commandLine.data(), SW_SHOWNORMAL);
  run.RestoreSignals();
  user::CloseDesktop();
  return exitCode;
}

}  // namespace wpl
