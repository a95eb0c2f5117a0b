// The display on a real screen: one SDL2 host window (X11 or Wayland) that
// shows the desktop's screen scaled to fit, and whose mouse, keyboard and
// close events become the desktop's input.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "screen/backend.h"
#include "screen/picture_scaler.h"
#include "screen/sdl_clipboard.h"

struct _XDisplay;

namespace wpl {

// Where the screen lies in the host window: the scaled picture fills
// (x, y, cx, cy) of the window, the rest is a black border.
struct ScreenPlacement {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

// Whole multiples of the screen when it fits (crisp pixels), otherwise the
// largest picture of the same proportions (its pixels averaged from the
// screen's); centred in the window either way.
ScreenPlacement PlaceScreen(int cxScreen, int cyScreen, int cxWindow,
                            int cyWindow);

struct HostSize {
  int cx = 0;
  int cy = 0;
};

// The host window's first size: the screen times `scale`, or with scale 0
// the largest whole multiple that the host display's usable area holds (a
// 4K display starts at 2x), a title bar's height left free, or a smaller
// picture of the same proportions where not even 1:1 fits; 1:1 when the
// usable area is not known.
HostSize HostWindowSize(int cxScreen, int cyScreen, int scale,
                        std::optional<HostSize> usable);

class SdlBackend : public DisplayBackend {
 public:
  // Opens the host window for a screen of cx x cy pixels, shown at a whole
  // multiple (0: chosen from the host display); nullptr with *pError set
  // when there is no usable display.
  static std::unique_ptr<SdlBackend> Open(int cx, int cy, int scale,
                                          const char* title,
                                          std::string* pError);
  ~SdlBackend() override;

  int Width() const override { return cxScreen_; }
  int Height() const override { return cyScreen_; }
  uint64_t Now() override;
  void Present(const Surface& screen, const RECT& rcChanged) override;
  bool WaitEvent(InputEvent* pEvent, std::optional<uint64_t> deadline) override;
  void Wake() override;
  void SetTitle(const std::string& title) override;
  HostClipboard& Clipboard() override { return clipboard_; }

  // The host window's icon on the host desktop.
  // `argb` holds cx x cy pixels, 0xAARRGGBB, row-major from the top.
  void SetIcon(int cx, int cy, std::span<const uint32_t> argb);

  // The host window on the host's screen and the screen inside it, as JSON
  // members (for the probe interface).
  std::string DescribeJson();

 private:
  SdlBackend(int cx, int cy);
  bool Start(int scale, const char* title, std::string* pError);
  void RunWaker();
  int WaitX11(SDL_Event* pEvent, int timeout);
  void Relayout();
  void FillBorders();
  void DrawWhole();
  void Draw(const RECT& rcScreen);
  void Translate(const SDL_Event& e);
  void TranslateKeyDown(const SDL_KeyboardEvent& key);
  void TranslateText(const char* text);
  void TranslateMouse(InputEvent::Type type, int x, int y, int button);
  void ReleaseHeldKeys();
  POINT ScreenPoint(int xWindow, int yWindow) const;

  const int cxScreen_;
  const int cyScreen_;
  const std::chrono::steady_clock::time_point start_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* windowSurface_ = nullptr;
  ScreenPlacement placement_;
  PictureScaler scaler_;
  const Surface* pScreen_ = nullptr;
  bool fWholeUnsent_ = false;  // since the window surface was made
  std::deque<InputEvent> pending_;
  // The virtual key each held key went down with, so that its key-up
  // matches even when Num Lock changed or the key came with text only.
  std::array<WORD, SDL_NUM_SCANCODES> heldKeys_{};
  float wheelTurned_ = 0;  // notches turned and not yet delivered
  Uint32 wakeEventType_ = 0;
  // Wake() writes a byte (safe in a signal handler).  On X11 the wait
  // polls it beside the X connection; elsewhere the waker thread turns it
  // into an SDL event, which ends SDL_WaitEvent.
  int wakePipe_[2] = {-1, -1};
  std::thread waker_;
  // The X connection when SDL draws on X11.
  _XDisplay* xDisplay_ = nullptr;
  SdlClipboard clipboard_;
};

}  // namespace wpl
