// The display on a real screen: one SDL2 host window (X11 or Wayland) that
// shows the desktop's screen scaled to fit, and whose mouse, keyboard and
// close events become the desktop's input.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "screen/host_window.h"
#include "screen/host_input.h"
#include "screen/host_picture.h"
#include "screen/sdl_clipboard.h"
#include "screen/wake_pipe.h"

struct _XDisplay;

namespace wpl {

class SdlBackend : public HostWindowBackend {
 public:
  // Opens the host window for a screen of cx x cy pixels, shown at a whole
  // multiple (0: chosen from the host display); nullptr with *pError set
  // when there is no usable display.
  static std::unique_ptr<SdlBackend> Open(int cx, int cy, int scale,
                                          const char* title,
                                          std::string* pError);
  ~SdlBackend() override;

  int Width() const override { return picture_.CxScreen(); }
  int Height() const override { return picture_.CyScreen(); }
  void Present(const Surface& pixels, const RECT& rcScreen) override;
  bool WaitEvent(InputEvent* pEvent, std::optional<uint64_t> deadline) override;
  void Wake() override;
  void SetTitle(const std::string& title) override;
  HostClipboard& Clipboard() override { return clipboard_; }

  void SetIcon(int cx, int cy, std::span<const uint32_t> argb) override;
  std::string DescribeJson() override;

 private:
  SdlBackend(int cx, int cy);
  bool Start(int scale, const char* title, std::string* pError);
  void RunWaker();
  int WaitX11(SDL_Event* pEvent, int timeout);
  void Relayout();
  std::vector<SDL_Rect> Borders() const;
  void FillBorders();
  void SendBorders();
  void Draw(const HostPicture::Piece& piece);
  void Translate(const SDL_Event& e);
  void TranslateKeyDown(const SDL_KeyboardEvent& key);
  void TranslateMouse(InputEvent::Type type, int x, int y, int button);

  SDL_Window* window_ = nullptr;
  SDL_Surface* windowSurface_ = nullptr;
  // The window surface holds the picture; scaled, the copy too.
  HostPicture picture_;
  bool fShown_ = false;  // a picture was presented
  // A fresh window surface is memory nobody touched yet: filling and
  // sending all of it before there is a picture cost the start-up 8 ms.
  // The borders go with the next picture.
  bool fBordersUnsent_ = false;
  HostInput input_;
  static_assert(SDL_NUM_SCANCODES <= HostInput::kKeyCodes);
  float wheelTurned_ = 0;  // notches turned and not yet delivered
  Uint32 wakeEventType_ = 0;
  // On X11 the wait polls it beside the X connection; elsewhere the waker
  // thread turns it into an SDL event, which ends SDL_WaitEvent.
  WakePipe wake_;
  std::thread waker_;
  // The X connection when SDL draws on X11.
  _XDisplay* xDisplay_ = nullptr;
  SdlClipboard clipboard_;
};

}  // namespace wpl
