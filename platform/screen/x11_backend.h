// The display on an X11 server through Xlib itself: one host window that
// shows the desktop's screen scaled to fit, whose mouse, keyboard (through
// the input method, for dead keys and compose) and close events become the
// desktop's input, and which holds the host desktop's clipboard.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "screen/host_window.h"
#include "screen/host_input.h"
#include "screen/host_picture.h"
#include "screen/wake_pipe.h"
#include "screen/x11_clipboard.h"

namespace wpl {

class X11Backend : public HostWindowBackend {
 public:
  // Opens the host window for a screen of cx x cy pixels on the server
  // DISPLAY names, shown at a whole multiple (0: chosen from the host
  // display); nullptr with *pError set when no server answers.
  static std::unique_ptr<X11Backend> Open(int cx, int cy, int scale,
                                          const char* title,
                                          std::string* pError);
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  int Width() const override { return picture_.CxScreen(); }
  int Height() const override { return picture_.CyScreen(); }
  void Present(const Surface& pixels, const RECT& rcScreen) override;
  bool WaitEvent(InputEvent* pEvent, std::optional<uint64_t> deadline) override;
  void Wake() override;
  void SetTitle(const std::string& title) override;
  HostClipboard& Clipboard() override { return *clipboard_; }
  void SetIcon(int cx, int cy, std::span<const uint32_t> argb) override;
  std::string DescribeJson() override;

 private:
  X11Backend(int cx, int cy, Display* display);
  bool Start(int scale, const char* title, std::string* pError);
  bool ChooseVisual(std::string* pError);
  std::optional<HostSize> UsableArea();
  void SetProperties(const char* title);
  void FindNumLock();
  void OpenInputMethod();
  void Relayout(int cxWindow, int cyWindow);
  void DrawConverted(const HostPicture::Piece& piece);
  uint32_t VisualPixel(uint32_t rgb) const;
  void RedrawExposed(const XExposeEvent& expose);
  bool Quiet() const;
  static void WatchConnection(Display*, XPointer self, int fd, Bool opening,
                              XPointer* data);
  void Translate(XEvent& e);
  void TranslateKeyPress(XKeyEvent& key);
  void TranslateKeyRelease(XKeyEvent& key);
  void TranslateButton(const XButtonEvent& button, bool down);
  void TranslateMouse(InputEvent::Type type, int x, int y, int button);
  void TranslateClientMessage(const XClientMessageEvent& message);

  HostPicture picture_;
  Display* const display_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = None;
  // The visual takes the screen's 0x00RRGGBB pixels as they are.
  bool fSameFormat_ = false;
  struct Channel {
    int shift = 0;  // the lowest bit of its mask
    int bits = 0;   // the bits of its mask, 8 at most
  };
  std::array<Channel, 3> channels_{};  // red, green, blue
  Window window_ = None;
  GC gc_ = nullptr;
  Atom wmProtocols_ = None;
  Atom wmDeleteWindow_ = None;
  Atom netWmPing_ = None;
  Atom netWmName_ = None;
  Atom utf8String_ = None;
  int cxWindow_ = 0;
  int cyWindow_ = 0;
  HostInput input_;
  unsigned numLockMask_ = 0;
  bool fPresented_ = false;  // since the window opened
  // An input method server is opened once the first picture is shown (or
  // at an earlier key): it would cost the start-up some 10 ms.
  bool fShown_ = false;
  bool fInputMethodTried_ = false;
  // XMODIFIERS names an input method server (see NamesInputMethodServer).
  bool fImServer_ = false;
  XIM inputMethod_ = nullptr;
  XIC inputContext_ = nullptr;
  // The request number at the last read that found no event: while it is
  // the next one, no event can wait anywhere but in the socket.
  unsigned long quietRequest_ = 0;
  // Xlib's other connections (an input method's): read at every look.
  int internalConnections_ = 0;
  // The wait polls it beside the X connection.
  WakePipe wake_;
  std::unique_ptr<X11Clipboard> clipboard_;
};

}  // namespace wpl
