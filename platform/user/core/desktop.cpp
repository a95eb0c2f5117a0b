/*
 * Opens one desktop over a display backend, turns its window tree into layers for the compositor,
 * and ends the session on request. OpenDesktop makes the compositor and the desktop window;
 * ComposeScreen and SnapshotScreen then walk that window's children through the same code.
 * RequestEndSession only sets a flag and wakes the backend, and RunEndSessionIfRequested later
 * sends the messages. The backend, compositor and desktop colour are globals, while the beep count
 * is part of the desktop's state and goes away with it.
 */
#include "user/core/desktop.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "screen/compositor.h"
#include "serial/seam.h"
#include "user/controls/scrollbar_internal.h"
#include "user/core/builtin_classes.h"
#include "user/core/caret.h"
#include "user/core/desktop_state.h"
#include "user/core/focus.h"
#include "user/core/host_title.h"
#include "user/core/input.h"
#include "user/core/message_queue.h"
#include "user/core/movesize.h"
#include "user/core/nonclient.h"
#include "user/core/paint.h"
#include "user/core/session.h"
#include "user/core/timer.h"
#include "user/core/window_pos.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

DisplayBackend* backend = nullptr;
std::unique_ptr<Compositor> compositor;
// A screen-sized surface costs as much memory as the screen, and stays
// this colour on most runs.
uint32_t desktopPixel = 0;
std::atomic<bool> fEndRequested{false};
// A signal handler may set the flag, which only a lock-free atomic allows.
static_assert(std::atomic<bool>::is_always_lock_free);
std::function<void()> onSessionEnd;
struct BeepState {
  int beeps = 0;
};
BeepState& State() { return DesktopPart<BeepState>(); }

std::shared_ptr<const WindowClass> DesktopClass() {
  static const auto c = [] {
    auto wc = std::make_shared<WindowClass>();
    wc->name = "Desktop";
    wc->pfnWndProc = DefWindowProc;
    return std::shared_ptr<const WindowClass>(wc);
  }();
  return c;
}

void ForgetEverything() {
  for (HWND h : AllWindows()) {
    if (Wnd* w = GetWnd(h)) {
      ReleaseAllDCs(*w);
      // A child's menu field is left alone, since the Windows API passes a control id there
      // instead of a menu.
      if (!w->IsChild() && w->hMenu) DestroyMenu(w->hMenu);
      if (w->hSysMenu) DestroyMenu(w->hSysMenu);
    }
  }
  if (Wnd* d = GetWnd(DesktopHwnd())) ReleaseAllDCs(*d);
  FreeAllWnds();
  StartDesktopState();
}

void AddLayers(Wnd& w, const RECT& rcClip, std::vector<Layer>& layers,
               std::vector<Overlay>& overlays) {
  if (!w.Visible()) return;
  const RECT rc = ScreenRect(w);
  RECT clip;
  // A window outside the clip drops out together with its children. With a clip of (0,0)-(100,80),
  // a window at (10,10)-(110,110) keeps (10,10)-(100,80).
  if (!IntersectRect(&clip, &rc, &rcClip)) return;
  layers.push_back(Layer{w.hwnd, &w.surface, POINT{rc.left, rc.top}, clip});
  if (auto caret = CaretOverlay(w.hwnd, clip)) {
    // Taken before the children add their layers, so the index is this window's own.
    caret->aboveLayer = layers.size() - 1;
    overlays.push_back(*caret);
  }
  if (w.Iconic()) return;
  RECT client = w.rcClient;
  OffsetRect(&client, rc.left, rc.top);
  RECT inner;
  if (!IntersectRect(&inner, &client, &clip)) return;
  // The list runs from top to bottom, so going backwards puts lower siblings first.
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    if (Wnd* c = GetWnd(*it)) AddLayers(*c, inner, layers, overlays);
  }
}

// The desktop and every window shown on it, bottom first; false when there
// is no desktop.
bool AddScreenLayers(std::vector<Layer>& layers,
                     std::vector<Overlay>& overlays) {
  Wnd* d = GetWnd(DesktopHwnd());
  if (!d) return false;
  const RECT screen = d->rcWindow;
  const bool fSolid = d->surface.cx == 0;
  layers.push_back(Layer{d->hwnd, fSolid ? nullptr : &d->surface, POINT{0, 0},
                         screen, desktopPixel});
  for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
    if (Wnd* w = GetWnd(*it)) AddLayers(*w, screen, layers, overlays);
  }
  // The desktop's own layer is already in the list, so size() - 1 cannot wrap; it names the
  // topmost layer.
  AddTrackingOverlays(overlays, layers.size() - 1);
  return true;
}

void EndSession() {
  // A copy, because a window procedure may destroy windows while the messages go round; IsWindow
  // skips those.
  const std::vector<HWND> tops = ChildrenOf(DesktopHwnd());
  for (HWND h : tops) {
    if (IsWindow(h)) SendMessage(h, WM_QUERYENDSESSION, 0, 0);
  }
  // The display is going away: the session ends whatever they answered.
  for (HWND h : tops) {
    if (IsWindow(h)) SendMessage(h, WM_ENDSESSION, TRUE, 0);
  }
  if (onSessionEnd) onSessionEnd();
  std::exit(0);
}

}  // namespace

void OpenDesktop(DisplayBackend& b) {
  if (backend) CloseDesktop();
  backend = &b;
  fEndRequested = false;
  // A host that never pauses must not keep one reader of the port going
  // past the loop's next turn.
  serial::SetLoopTurns(LoopTurns);
  State().beeps = 0;
  compositor = std::make_unique<Compositor>(b.Width(), b.Height());
  Wnd* d = NewWnd();
  d->pClass = DesktopClass();
  d->pfnWndProc = DefWindowProc;
  d->style = WS_VISIBLE | WS_CLIPCHILDREN;
  d->rcWindow = RECT{0, 0, b.Width(), b.Height()};
  d->rcNormal = d->rcWindow;
  d->rcClient = d->rcWindow;
  desktopPixel = PixelFromColor(GetSysColor(COLOR_BACKGROUND));
  d->fNcDirty = false;
  d->fSizeMovePending = false;
  SetDesktopHwnd(d->hwnd);
  RegisterBuiltinClasses();
}

void CloseDesktop() {
  serial::SetLoopTurns(nullptr);
  ForgetEverything();
  compositor.reset();
  backend = nullptr;
}

bool DesktopOpen() { return backend != nullptr; }

DisplayBackend& Backend() { return *backend; }

int RunWinMain(WinMainProc pfnWinMain, LPSTR lpszCmdLine, int nCmdShow) {
  return pfnWinMain(1, 0, lpszCmdLine, nCmdShow);
}

void RequestEndSession() {
  // Set before the wake, so the loop finds the request once it runs.
  fEndRequested = true;
  if (DisplayBackend* b = backend) b->Wake();
}

void SetSessionEndHandler(std::function<void()> handler) {
  onSessionEnd = std::move(handler);
}

void RunEndSessionIfRequested() {
  // The exchange takes the request once, so a nested call during the session-end messages does not
  // start the ending again.
  if (fEndRequested.exchange(false)) EndSession();
}

void ComposeScreen() {
  // The backend is set before the compositor is made and cleared after it is freed, so a
  // compositor implies a backend.
  if (!compositor) return;
  UpdateHostTitle();
  for (HWND h : AllWindows()) {
    Wnd* w = GetWnd(h);
    if (w && w->fNcDirty && IsShown(*w)) DrawNonClient(*w);
  }
  std::vector<Layer> layers;
  std::vector<Overlay> overlays;
  if (AddScreenLayers(layers, overlays))
    compositor->Compose(layers, overlays, *backend);
}

void RedrawScreen(const RECT& rcScreen) {
  if (compositor) compositor->Damage(rcScreen);
}

void SnapshotScreen(Surface& screen) {
  std::vector<Layer> layers;
  std::vector<Overlay> overlays;
  if (compositor && AddScreenLayers(layers, overlays))
    compositor->Snapshot(layers, overlays, screen);
  else
    screen = Surface();
}

Surface& SurfaceToDraw(Wnd& w) {
  // The first drawing gives the desktop a surface filled with its colour; from then on cx is not 0
  // and AddScreenLayers passes the surface.
  if (w.hwnd == DesktopHwnd() && w.surface.cx == 0)
    w.surface = Surface(w.Width(), w.Height(), desktopPixel);
  return w.surface;
}

int BeepCount() { return State().beeps; }

}  // namespace wpl::user

void MessageBeep(WORD /*wType*/) {
  // There is no speaker: a terminal we were started from rings instead.
  ++wpl::user::State().beeps;
  // Keeps the bell character out of a file or pipe.
  if (isatty(STDERR_FILENO)) {
    const char bell = '\a';
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, &bell, 1);
  }
}
