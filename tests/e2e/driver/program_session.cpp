/*
 * Starts the program under test in a private setting and lets a test find its windows and click on
 * them. A start makes a temporary folder for the probe socket, then an X server unless the run is
 * headless, then the program, and last connects to the probe. Windows are looked up in the tree
 * the probe reports, and positions on the program's own screen are converted to display positions
 * before the mouse moves there. Teardown undoes this from the probe backwards.
 */
#include "program_session.h"

#include <unistd.h>

#include <cstdlib>

#include "wait.h"

namespace e2e {
namespace {

constexpr int kStartMs = 20000;

// Searches depth first, a window before its children, and returns the first match. An empty class
// or text matches anything. A hidden window is skipped with all its children, even those marked
// visible.
const Json* FindIn(const Json& windows, std::string_view cls,
                   std::string_view text) {
  for (const Json& w : windows.Items()) {
    if (!w["visible"].AsBool()) continue;
    if ((cls.empty() || w["class"].AsString() == cls) &&
        (text.empty() || w["text"].AsString() == text)) {
      return &w;
    }
    if (const Json* found = FindIn(w["children"], cls, text)) return found;
  }
  return nullptr;
}

}  // namespace

// The result points into the tree, so it is valid only as long as the tree is.
const Json* FindWindow(const Json& tree, std::string_view cls,
                       std::string_view text) {
  return FindIn(tree["windows"], cls, text);
}

std::unique_ptr<ProgramSession> ProgramSession::Start(
    const ProgramOptions& options, std::string* pError) {
  // Made before anything else, so that each early return below lets the destructor clean up
  // whatever had been started by then.
  std::unique_ptr<ProgramSession> session(new ProgramSession);
  char dir[] = "/tmp/wpl-e2e-XXXXXX";
  if (!mkdtemp(dir)) {
    *pError = "mkdtemp failed";
    return nullptr;
  }
  session->dir_ = dir;
  session->socketPath_ = session->dir_ + "/probe.sock";

  std::vector<std::string> env =
      CleanEnvironment({"WPL_PROBE=" + session->socketPath_,
                        "WPL_SCREEN=" + std::to_string(options.cxScreen) + "x" +
                            std::to_string(options.cyScreen)});
  // A headless session gets no XTools, which is why Click checks for them.
  if (options.headless) {
    env.push_back("WPL_DISPLAY=headless");
  } else {
    session->xvfb_ =
        Xvfb::Start(options.cxDisplay, options.cyDisplay, kStartMs, pError);
    if (!session->xvfb_) return nullptr;
    session->xtools_ = std::make_unique<XTools>(session->xvfb_->Display());
    env.push_back("DISPLAY=" + session->xvfb_->Display());
    // Without it SDL quietly falls back to an invisible driver.
    env.push_back("SDL_VIDEODRIVER=x11");
    // The second run of the cases names the display to use (SDL's).
    const char* backend = std::getenv("E2E_DISPLAY_BACKEND");
    if (backend && *backend) {
      env.push_back(std::string("WPL_DISPLAY=") + backend);
    }
  }
  env.insert(env.end(), options.env.begin(), options.env.end());

  std::vector<std::string> argv = {options.path};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  session->program_ = Process::Start(argv, env, pError, -1, options.dir);
  if (!session->program_) return nullptr;
  session->probe_ =
      ProbeClient::Connect(session->socketPath_, kStartMs, pError);
  // The program may have failed while starting, so what it wrote to stderr is added to the
  // connection error.
  if (!session->probe_) {
    *pError += "; the program wrote: " + session->program_->Stderr();
    return nullptr;
  }
  return session;
}

// The program must be gone before its socket is removed, and the socket before the folder, since
// rmdir takes only an empty one. xvfb_ is left to member destruction, which follows this body, so
// the program does not outlast its display. dir_ is empty when mkdtemp failed.
ProgramSession::~ProgramSession() {
  probe_.reset();
  program_.reset();
  unlink(socketPath_.c_str());
  if (!dir_.empty()) rmdir(dir_.c_str());
}

std::optional<Json> ProgramSession::WaitForWindow(std::string_view cls,
                                                  std::string_view text,
                                                  int ms) {
  std::optional<Json> found;
  WaitUntil(
      [&] {
        std::optional<Json> tree = Tree();
        if (!tree) return false;
        // Copies the window out, because the tree it points into ends with this attempt.
        if (const Json* w = FindWindow(*tree, cls, text)) found = *w;
        return found.has_value();
      },
      ms);
  return found;
}

std::optional<Point> ProgramSession::DisplayPoint(int x, int y) {
  std::optional<Json> display = probe_->Request("display");
  if (!display) return std::nullopt;
  const Json& window = (*display)["window"];
  const Json& picture = (*display)["picture"];
  int cxScreen = (*display)["cx"].AsInt();
  int cyScreen = (*display)["cy"].AsInt();
  // Missing sizes read as 0, so this also keeps place from dividing by zero.
  if (cxScreen <= 0 || cyScreen <= 0 || picture.IsNull()) return std::nullopt;
  // The middle of the pixel's block in the scaled picture.
  auto place = [](int v, int screen, int picture) {
    // With a screen 640 wide shown 1920 wide, pixel 0 covers columns 0 to 2 and gives 1 * 1920 /
    // 1280 = 1, the middle one. The long long factors keep the product from overflowing int.
    return static_cast<int>((2LL * v + 1) * picture / (2LL * screen));
  };
  return Point{window["x"].AsInt() + picture["x"].AsInt() +
                   place(x, cxScreen, picture["cx"].AsInt()),
               window["y"].AsInt() + picture["y"].AsInt() +
                   place(y, cyScreen, picture["cy"].AsInt())};
}

bool ProgramSession::Click(int x, int y) {
  std::optional<Point> p = DisplayPoint(x, y);
  return p && xtools_ && xtools_->Click(p->x, p->y);
}

}  // namespace e2e
