// The host desktop's clipboard on X11: the CLIPBOARD and PRIMARY
// selections.  Setting text makes the host window their owner, and the
// display answers other programs' requests for it as it waits for events;
// reading asks the owner and waits a bounded time for its answer.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "screen/host_clipboard.h"

namespace wpl {

class X11Clipboard final : public HostClipboard {
 public:
  X11Clipboard(Display* display, Window window);

  std::optional<std::string> Text(HostSelection sel) override;
  void SetText(HostSelection sel, const std::string& utf8) override;

  // The server time of the latest user input, which ownership is taken at.
  void SetTime(Time time) { time_ = time; }
  // Answers the selection events; false for any other event.
  bool HandleEvent(const XEvent& event);

 private:
  struct Owned {
    Atom selection = None;
    std::optional<std::string> text;  // UTF-8, set while we own it
  };

  Owned* OwnedFor(Atom selection);
  void Answer(const XSelectionRequestEvent& request);
  bool Provide(const XSelectionRequestEvent& request, Atom property,
               const std::string& utf8);
  std::optional<std::string> Convert(Atom selection, Atom target);
  std::optional<std::string> ReadProperty(Atom* pType);
  std::optional<std::string> ReadIncrementally();
  // Waits for a SelectionNotify of that selection, or a new value of that
  // property on the host window.
  bool WaitFor(int type, Atom atom, XEvent* pEvent, int64_t deadlineMs);

  Display* const display_;
  const Window window_;
  Time time_ = CurrentTime;
  Atom utf8String_;
  Atom targets_;
  Atom incr_;
  Atom property_;  // where the owners put what we ask for
  std::array<Owned, 2> owned_;
};

}  // namespace wpl
