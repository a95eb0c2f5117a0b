#include "screen/sdl_backend.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "charset/cp1252.h"
#include "screen/sdl_keys.h"
#include "screen/x11_errors.h"
#include "wpl/surface.h"

namespace wpl {
namespace {

// Drivers that open no window anyone can see; SDL falls back to them when
// no display answers.
bool IsInvisibleDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 ||
                    std::strcmp(driver, "dummy") == 0);
}

bool HasDisplayVariable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// SDL asks for the session bus as it starts (for the screensaver and input
// methods).  When no bus can be found, libdbus goes looking by starting
// dbus-launch, a fork and a search along PATH that took 5-40 ms of the
// start-up and would leave a new bus daemon behind where dbus-launch is
// installed.  A bus named in the environment or at the user's runtime
// folder is used as before.
void SkipBusAutolaunch() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime &&
      access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) {
    return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

int MouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(int cx, int cy, int scale,
                                             const char* title,
                                             std::string* pError) {
  if (!HasDisplayVariable()) {
    *pError =
        "no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
        "(WPL_DISPLAY=headless runs without one)";
    return nullptr;
  }
  std::unique_ptr<SdlBackend> backend(new SdlBackend(cx, cy));
  if (!backend->Start(scale, title, pError)) return nullptr;
  return backend;
}

SdlBackend::SdlBackend(int cx, int cy) : picture_(cx, cy) {}

bool SdlBackend::Start(int scale, const char* title, std::string* pError) {
  // The session ends through our own SIGTERM/SIGHUP handling and through
  // the window's close event, not through SDL's quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The first click into an inactive host window reaches the desktop.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Before SDL_Init: SDL keeps the handler it finds and puts it back as it
  // shuts down, which is when a late wake-up error arrives.
  IgnoreLateWakeUpErrors();
  SkipBusAutolaunch();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *pError = std::string("cannot open the display: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (IsInvisibleDriver(driver) && !(asked && *asked)) {
    *pError = "cannot open the display: no X11 or Wayland server answered";
    return false;
  }
  // X11 has a native window surface: faster than a texture and no GL.
  if (driver && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }

  std::optional<HostSize> usable;
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
    usable = HostSize{bounds.w, bounds.h};
  }
  const HostSize size = HostWindowSize(Width(), Height(), scale, usable);
  window_ =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       size.cx, size.cy, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    *pError = std::string("cannot open the host window: ") + SDL_GetError();
    return false;
  }
  // Averaged down to half its size, the system font still reads.
  SDL_SetWindowMinimumSize(window_, std::max(1, Width() / 2),
                           std::max(1, Height() / 2));
  Relayout();
  if (!windowSurface_) {
    *pError =
        std::string("cannot draw into the host window: ") + SDL_GetError();
    return false;
  }

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    xDisplay_ = info.info.x11.display;
  }
  wakeEventType_ = SDL_RegisterEvents(1);
  if (wakeEventType_ == static_cast<Uint32>(-1) ||
      !wake_.Open(xDisplay_ != nullptr)) {
    *pError = "cannot set up the display's wake-up";
    return false;
  }
  if (!xDisplay_) waker_ = std::thread([this] { RunWaker(); });
  SDL_StartTextInput();
  return true;
}

SdlBackend::~SdlBackend() {
  wake_.CloseWriteEnd();
  if (waker_.joinable()) waker_.join();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::RunWaker() {
  char buf[64];
  for (;;) {
    ssize_t n = read(wake_.ReadEnd(), buf, sizeof buf);
    if (n > 0) {
      SDL_Event e{};
      e.type = wakeEventType_;
      SDL_PushEvent(&e);
    } else if (n == 0 || errno != EINTR) {
      return;  // the write end closed: the backend is going away
    }
  }
}

void SdlBackend::Wake() { wake_.Wake(); }

void SdlBackend::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, Utf8FromCp1252(title).c_str());
}

void SdlBackend::Relayout() {
  windowSurface_ = SDL_GetWindowSurface(window_);
  if (!windowSurface_) return;
  const bool fCopyMade = picture_.Place(windowSurface_->w, windowSurface_->h);
  FillBorders();
  fBordersUnsent_ = true;
  const RECT whole{0, 0, Width(), Height()};
  if (picture_.Scaled() && !fCopyMade) {
    Draw(picture_.FromCopy(whole));
    SendBorders();
    return;
  }
  // The new window surface holds no picture yet.
  if (fShown_) input_.PushExposed(whole);
}

// The window's parts around the picture that are not empty.
std::vector<SDL_Rect> SdlBackend::Borders() const {
  const ScreenPlacement& p = picture_.Placement();
  const int cx = windowSurface_->w, cy = windowSurface_->h;
  std::vector<SDL_Rect> borders;
  for (const SDL_Rect& r :
       {SDL_Rect{0, 0, cx, p.y}, SDL_Rect{0, p.y + p.cy, cx, cy - p.y - p.cy},
        SDL_Rect{0, p.y, p.x, p.cy},
        SDL_Rect{p.x + p.cx, p.y, cx - p.x - p.cx, p.cy}}) {
    if (r.w > 0 && r.h > 0) borders.push_back(r);
  }
  return borders;
}

void SdlBackend::FillBorders() {
  const Uint32 black = SDL_MapRGB(windowSurface_->format, 0, 0, 0);
  for (const SDL_Rect& r : Borders()) SDL_FillRect(windowSurface_, &r, black);
}

void SdlBackend::SendBorders() {
  fBordersUnsent_ = false;
  const std::vector<SDL_Rect> borders = Borders();
  if (!borders.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, borders.data(),
                                 static_cast<int>(borders.size()));
  }
}

void SdlBackend::Present(const Surface& pixels, const RECT& rcScreen) {
  if (!windowSurface_) return;
  const std::optional<HostPicture::Piece> piece =
      picture_.Present(pixels, rcScreen);
  if (!piece) return;
  fShown_ = true;
  Draw(*piece);
  if (fBordersUnsent_) SendBorders();
}

// Makes the piece of the picture in the window surface and sends it.
void SdlBackend::Draw(const HostPicture::Piece& piece) {
  const RECT& rcPicture = piece.rcPicture;
  const ScreenPlacement& p = picture_.Placement();
  const int x0 = rcPicture.left;
  const int y0 = rcPicture.top;
  const int y1 = rcPicture.bottom;
  const int width = rcPicture.right - x0;
  if (width <= 0 || y1 <= y0) return;

  bool locked = SDL_MUSTLOCK(windowSurface_);
  if (locked && SDL_LockSurface(windowSurface_) != 0) return;
  const SDL_PixelFormat* format = windowSurface_->format;
  auto* dstBase = static_cast<uint8_t*>(windowSurface_->pixels);
  auto put = [&](int y, const uint32_t* line) {
    uint8_t* dst = dstBase +
                   static_cast<size_t>(p.y + y) * windowSurface_->pitch +
                   static_cast<size_t>(p.x + x0) * format->BytesPerPixel;
    SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, line, width * 4,
                      format->format, dst, windowSurface_->pitch);
  };
  picture_.Draw(piece, put);
  if (locked) SDL_UnlockSurface(windowSurface_);
  SDL_Rect changed{p.x + x0, p.y + y0, width, y1 - y0};
  SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
}

bool SdlBackend::WaitEvent(InputEvent* pEvent,
                           std::optional<uint64_t> deadline) {
  for (;;) {
    if (input_.Take(pEvent)) return true;
    int timeout = -1;
    if (deadline) {
      uint64_t now = Now();
      timeout =
          now >= *deadline
              ? 0
              : static_cast<int>(std::min<uint64_t>(*deadline - now, INT_MAX));
    }
    SDL_Event e;
    int got = xDisplay_     ? WaitX11(&e, timeout)
              : timeout < 0 ? SDL_WaitEvent(&e)
                            : SDL_WaitEventTimeout(&e, timeout);
    if (got < 0) return false;
    if (!got) {
      if (!deadline || Now() >= *deadline) return false;
      continue;
    }
    if (e.type == wakeEventType_) return false;
    Translate(e);
  }
}

// SDL's own wait pumps the X connection several times each time it ends,
// a few dozen system calls for a timer tick that finds nothing.  Here SDL
// pumps only once X has sent something.  1 with an event, 0 when none came
// in time, -1 when Wake() was called.
int SdlBackend::WaitX11(SDL_Event* pEvent, int timeout) {
  auto take = [pEvent] {
    return SDL_PeepEvents(pEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT,
                          SDL_LASTEVENT) == 1;
  };
  if (take()) return 1;
  // Requests go out before a wait; the flush also reads what has come
  // (one call each), so only a wait that can last pays for it.
  if (timeout != 0) XFlush(xDisplay_);
  if (XEventsQueued(xDisplay_, QueuedAlready) == 0) {
    pollfd fds[2] = {{ConnectionNumber(xDisplay_), POLLIN, 0},
                     {wake_.ReadEnd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeout);
    if (fds[1].revents & POLLIN) {
      wake_.Drain();
      return -1;
    }
    if (ready <= 0) return 0;
  }
  SDL_PumpEvents();
  return take() ? 1 : 0;
}

void SdlBackend::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      TranslateKeyDown(e.key);
      break;
    case SDL_KEYUP:
      input_.PushKeyUp(e.key.keysym.scancode,
                       VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.mod));
      break;
    case SDL_TEXTINPUT:
      input_.PushText(Cp1252FromUtf8Text(e.text.text));
      break;
    case SDL_MOUSEMOTION:
      TranslateMouse(InputEvent::Type::MouseMove, e.motion.x, e.motion.y, 0);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = MouseButton(e.button.button);
      if (button < 0) break;
      TranslateMouse(e.type == SDL_MOUSEBUTTONDOWN
                         ? InputEvent::Type::ButtonDown
                         : InputEvent::Type::ButtonUp,
                     e.button.x, e.button.y, button);
      break;
    }
    case SDL_MOUSEWHEEL: {
      // A touchpad turns in fractions of a notch, which add up.
      float turned = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turned = -turned;
      wheelTurned_ += turned;
      const int notches = static_cast<int>(wheelTurned_);
      wheelTurned_ -= static_cast<float>(notches);
      if (notches == 0) break;
      input_.PushWheel(picture_.ScreenPoint(e.wheel.mouseX, e.wheel.mouseY),
                       notches);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Relayout();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The window surface still holds the picture.
          if (windowSurface_ && fShown_) SDL_UpdateWindowSurface(window_);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.ReleaseHeldKeys();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          input_.PushClose();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlBackend::TranslateKeyDown(const SDL_KeyboardEvent& key) {
  // SDL queues a key's text right behind the key itself.
  std::string typed;
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) ==
          1 &&
      next.type == SDL_TEXTINPUT) {
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    typed = Cp1252FromUtf8Text(next.text.text);
  }
  InputEvent down =
      KeyDownEvent(key.keysym.sym, key.keysym.mod, key.repeat != 0,
                   typed.empty() ? 0 : static_cast<BYTE>(typed[0]));
  input_.PushKeyDown(key.keysym.scancode, down);
  if (typed.size() > 1) input_.PushText(std::string_view(typed).substr(1));
}

void SdlBackend::TranslateMouse(InputEvent::Type type, int x, int y,
                                int button) {
  input_.PushMouse(type, picture_.ScreenPoint(x, y), button);
}

void SdlBackend::SetIcon(int cx, int cy, std::span<const uint32_t> argb) {
  if (cx <= 0 || cy <= 0 || argb.size() != static_cast<size_t>(cx) * cy) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, cx, cy, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  for (int y = 0; y < cy; ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) +
                    static_cast<size_t>(y) * surface->pitch,
                argb.data() + static_cast<size_t>(y) * cx,
                static_cast<size_t>(cx) * 4);
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

std::string SdlBackend::DescribeJson() {
  int x = 0, y = 0, cx = 0, cy = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &cx, &cy);
  return HostWindowJson(SDL_GetCurrentVideoDriver(), x, y, cx, cy,
                        picture_.Placement());
}

}  // namespace wpl
