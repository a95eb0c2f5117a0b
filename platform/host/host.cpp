// wpl::RunProgram: the settings, the display, the probe interface, the
// session-ending signals and the program's resources around one WinMain.
#include "wpl/host.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_line.h"
#include "host/probe.h"
#include "host/sdl_display.h"
#include "host/settings.h"
#include "report/report.h"
#include "res/resources.h"
#include "screen/headless.h"
#include "screen/x11_backend.h"
#include "user/core/desktop.h"
#include "user/core/icon_image.h"

extern char** environ;

namespace wpl {
namespace {

constexpr int kSessionSignals[] = {SIGTERM, SIGHUP};

void EndSessionOnSignal(int) { user::RequestEndSession(); }

bool XServerNamed() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// SDL_VIDEODRIVER naming a driver other than x11 (wayland, offscreen...)
// asks for SDL.
bool OtherSdlDriverAsked() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver && std::string_view(driver) != "x11";
}

std::string ProgramName(int argc, char** argv) {
  if (argc < 1 || !argv[0] || !*argv[0]) return "program";
  std::string path = argv[0];
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

  // A headless screen without a probe could never be seen or answered.
  bool CheckSomeoneCanSee(const Settings& settings) const {
    if (settings.display != DisplayKind::Headless ||
        !settings.probePath.empty())
      return true;
    Report(
        "WPL_DISPLAY=headless needs WPL_PROBE: without it nothing could see "
        "or answer the program");
    return false;
  }

  bool OpenDisplay(const Settings& settings) {
    if (settings.display == DisplayKind::Headless) {
      display_ = std::make_unique<HeadlessBackend>(
          settings.cxScreen, settings.cyScreen, HeadlessBackend::Clock::Real);
      describe_ = [] { return std::string("\"backend\":\"headless\""); };
      return true;
    }
    std::string error;
    std::unique_ptr<HostWindowBackend> window;
    std::string backend = "x11";
    if (settings.display == DisplayKind::X11 ||
        (settings.display == DisplayKind::Auto && XServerNamed() &&
         !OtherSdlDriverAsked())) {
      window = X11Backend::Open(settings.cxScreen, settings.cyScreen,
                                settings.scale, name_.c_str(), &error);
      if (!window && settings.display == DisplayKind::X11) {
        Report(error);
        return false;
      }
    }
    if (!window) {
      backend = "sdl";
      window = OpenSdlDisplay(settings.cxScreen, settings.cyScreen,
                              settings.scale, name_.c_str(), &error);
    }
    if (!window) {
      Report(error);
      return false;
    }
    describe_ = [p = window.get(), backend] {
      return "\"backend\":\"" + backend + "\"," + p->DescribeJson();
    };
    hostWindow_ = window.get();
    display_ = std::move(window);
    return true;
  }

  bool OpenProbe(const std::string& path) {
    std::string error;
    probeServer_ = ProbeServer::Open(path, *display_, describe_, &error);
    if (!probeServer_) {
      Report(error);
      return false;
    }
    probed_ = std::make_unique<ProbedBackend>(*display_, *probeServer_);
    return true;
  }

  // The program's first icon on the host window, where there is one.
  void ShowProgramIcon() {
    if (!hostWindow_) return;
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
    hostWindow_->SetIcon(image->cx, image->cy, argb);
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
  // display_, when it is a window on a host desktop
  HostWindowBackend* hostWindow_ = nullptr;
  std::function<std::string()> describe_;
  std::unique_ptr<ProbeServer> probeServer_;
  std::unique_ptr<ProbedBackend> probed_;
  struct sigaction previous_[std::size(kSessionSignals)]{};
  bool signalsCaught_ = false;
};

}  // namespace

int RunProgram(int argc, char** argv, WinMainProc pfnWinMain,
               ResourceBlob resources) {
  std::string name = ProgramName(argc, argv);
  std::span<const char* const> args(argv + std::min(argc, 1),
                                    static_cast<size_t>(std::max(argc - 1, 0)));
  if (std::optional<CommandLineAnswer> answer = AnswerCommandLine(name, args)) {
    std::fputs(answer->out.c_str(), stdout);
    std::fputs(answer->err.c_str(), stderr);
    return answer->exitCode;
  }

  Run run(name);
  std::vector<std::string> problems;
  Settings settings = ReadSettings(environ, &problems);
  for (const std::string& problem : problems) run.Report(problem);

  if (!run.CheckSomeoneCanSee(settings) || !run.OpenDisplay(settings)) return 1;
  if (resources.size > 0) res::SetProgramResources(resources);
  // The probe is all a headless screen has.
  if (!settings.probePath.empty() && !run.OpenProbe(settings.probePath) &&
      settings.display == DisplayKind::Headless)
    return 1;

  user::OpenDesktop(run.DesktopBackend());
  run.ShowProgramIcon();
  // Ending the session leaves from inside a wait for input and never comes
  // back here: free what the run holds, then end the process.
  user::SetSessionEndHandler([&run] {
    run.EndSession();
    std::exit(0);
  });
  run.CatchSessionSignals();

  // The platform answered every argument: the program's command line is
  // empty.
  char commandLine[] = "";
  int exitCode = user::RunWinMain(pfnWinMain, commandLine, SW_SHOWNORMAL);
  run.RestoreSignals();
  user::CloseDesktop();
  return exitCode;
}

}  // namespace wpl
