// The display backend: the screen the compositor draws into, the source of
// input events and of the clock.  One backend is active per run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "screen/host_clipboard.h"
#include "windows.h"

namespace wpl {

struct Surface;  // platform/gdi/surface.h

// One input event as the display delivers it.  Keys carry the Windows
// virtual-key code and, where the key produces one, the character in the
// Windows-1252 set (control codes included), so that TranslateMessage can
// post WM_CHAR without a keyboard layout of its own.
struct InputEvent {
  enum class Type {
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    Wheel,         // the wheel turned with the pointer at x, y
    CloseRequest,  // the host window was closed: end the session
    Exposed,       // the host lost the pixels of rcExposed: draw them again
  };
  Type type = Type::MouseMove;
  int x = 0;  // mouse events: screen coordinates
  int y = 0;
  int button = 0;  // 0 left, 1 right, 2 middle
  WORD vk = 0;     // key events
  BYTE ch = 0;     // key down: the character it types, 0 for none
  bool repeat = false;
  int wheel = 0;  // wheel events: notches, positive away from the user
  RECT rcExposed{0, 0, 0, 0};  // screen coordinates
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Milliseconds on the backend's clock (virtual in the headless backend).
  virtual uint64_t Now() = 0;
  // Shows new pixels for rcScreen, which `pixels` holds from its (0, 0) on
  // (it may be larger).  The backend keeps no reference to them.
  virtual void Present(const Surface& pixels, const RECT& rcScreen) = 0;
  // Waits for the next input event until the deadline (on Now()'s clock;
  // none means no deadline).  Returns false when the deadline passed or
  // Wake() was called without an event.
  virtual bool WaitEvent(InputEvent* pEvent,
                         std::optional<uint64_t> deadline) = 0;
  // Ends a WaitEvent early; safe to call from a signal handler.
  virtual void Wake() = 0;
  // The title of the host window, in the Windows character set.
  virtual void SetTitle(const std::string& title) = 0;
  // The host desktop's clipboard; a display without a host keeps it in
  // memory.
  virtual HostClipboard& Clipboard() { return memoryClipboard_; }

 private:
  MemoryClipboard memoryClipboard_;
};

}  // namespace wpl
