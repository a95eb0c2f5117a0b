// wpl::RunProgram: the settings, the display, the probe interface, the
// session-ending signals and the program's resources around one WinMain.
#include "wpl/host.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/probe.h"
#include "host/settings.h"
#include "res/resources.h"
#include "screen/headless.h"
#include "screen/sdl_backend.h"
#include "user/core/desktop.h"
#include "user/core/icon_image.h"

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
    std::fprintf(stderr, "%s: %s\n", name_.c_str(), message.c_str());
  }

  bool OpenDisplay(const Settings& settings) {
    std::string error;
    if (settings.display == DisplayKind::Sdl) {
      std::unique_ptr<SdlBackend> sdl =
          SdlBackend::Open(settings.cxScreen, settings.cyScreen, settings.scale,
                           name_.c_str(), &error);
      if (!sdl) {
        Report(error);
        return false;
      }
      describe_ = [p = sdl.get()] {
        return "\"backend\":\"sdl\"," + p->DescribeJson();
      };
      sdl_ = sdl.get();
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

  // The program's first icon on the host window, where there is one.
  void ShowProgramIcon() {
    if (!sdl_) return;
    std::optional<std::string> name = res::FirstName(RT_GROUP_ICON);
    if (!name) return;
    const icon::IconImage* image =
        icon::LoadedIconImage(LoadIcon(0, name->c_str()));
    if (!image) return;
    // Where the screen would show through the icon, the host desktop does.
    std::vector<uint32_t> argb(image->colors.size());
    for (size_t i = 0; i < argb.size(); ++i) {
      const uint32_t alpha = !image->alpha.empty() ? image->alpha[i]
                             : image->mask[i]      ? 0
                                                   : 255;
      argb[i] = alpha << 24 | (image->colors[i] & 0xFFFFFF);
    }
    sdl_->SetIcon(image->cx, image->cy, argb);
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
  SdlBackend* sdl_ = nullptr;  // display_, when it is the SDL display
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
  run.ShowProgramIcon();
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
