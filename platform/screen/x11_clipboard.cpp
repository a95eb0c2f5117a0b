/*
 * Serves the text of two X selections and fetches text that other programs hold. Text set here
 * stays in memory while the window owns the selection; HandleEvent then answers requests for it
 * and drops it once ownership is lost. Reading goes the other way: the owner is asked to put its
 * text in a property of our window, and the call blocks until the notice arrives or time runs out.
 * Other events stay queued meanwhile. HandleEvent must keep receiving events, or programs that
 * paste from here get no answer.
 */
#include "screen/x11_clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <climits>

#include "charset/cp1252.h"
#include "report/report.h"

namespace wpl {
namespace {

// How long an owner may take to answer, and between the parts of a large
// answer: a program that has hung must not hang the desktop with it.
constexpr int64_t kAnswerMs = 1000;

// The steady clock keeps deadlines right when the system's time is changed.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Latin-1 bytes equal their code points, so two UTF-8 bytes are enough for the upper half: 0xE9
// becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
std::string Utf8FromLatin1(std::string_view latin1) {
  std::string utf8;
  for (char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | b >> 6);
      utf8 += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return utf8;
}

// Characters beyond Latin-1 become '?'.
std::string Latin1FromUtf8(std::string_view utf8) {
  // Code page 1252 differs from Latin-1 in 0x80 to 0x9F: the euro sign converts to 0x80, but
  // stands for U+20AC, so the loop turns it into '?'.
  std::string latin1 = Cp1252FromUtf8Text(utf8, '?');
  for (char& c : latin1) {
    if (UnicodeFromAnsi(static_cast<unsigned char>(c)) > 0xFF) c = '?';
  }
  return latin1;
}

// What WaitFor looks for, handed to IsAwaited through the single pointer XCheckIfEvent passes on.
struct Awaited {
  int type;
  Window window;
  Atom atom;  // the selection of a SelectionNotify, the property otherwise
};

// Xlib runs this on queued events with the display locked, so it must not call Xlib itself.
Bool IsAwaited(Display*, XEvent* event, XPointer arg) {
  const auto* awaited = reinterpret_cast<const Awaited*>(arg);
  if (event->type != awaited->type) return False;
  if (event->type == SelectionNotify) {
    return event->xselection.requestor == awaited->window &&
           event->xselection.selection == awaited->atom;
  }
  // Deleting the property raises a PropertyNotify too; the state check keeps our own deletions
  // from passing for a new part.
  return event->xproperty.window == awaited->window &&
         event->xproperty.atom == awaited->atom &&
         event->xproperty.state == PropertyNewValue;
}

}  // namespace

X11Clipboard::X11Clipboard(Display* display, Window window)
    : display_(display), window_(window) {
  utf8String_ = XInternAtom(display_, "UTF8_STRING", False);
  targets_ = XInternAtom(display_, "TARGETS", False);
  incr_ = XInternAtom(display_, "INCR", False);
  property_ = XInternAtom(display_, "WPL_SELECTION", False);
  owned_[static_cast<size_t>(HostSelection::Clipboard)].selection =
      XInternAtom(display_, "CLIPBOARD", False);
  owned_[static_cast<size_t>(HostSelection::Primary)].selection = XA_PRIMARY;
}

X11Clipboard::Owned* X11Clipboard::OwnedFor(Atom selection) {
  for (Owned& owned : owned_) {
    if (owned.selection == selection) return &owned;
  }
  return nullptr;
}

// Empty text gives the selection up, but only while text is held here, so another program's
// ownership is left alone.
void X11Clipboard::SetText(HostSelection sel, const std::string& utf8) {
  Owned& owned = owned_[static_cast<size_t>(sel)];
  if (utf8.empty()) {
    if (owned.text) XSetSelectionOwner(display_, owned.selection, None, time_);
    owned.text.reset();
    return;
  }
  XSetSelectionOwner(display_, owned.selection, window_, time_);
  // The server silently ignores a claim whose time is older than the last change of owner, so only
  // asking back shows whether it took effect.
  if (XGetSelectionOwner(display_, owned.selection) != window_) {
    Report("the host clipboard took no text: another program kept it");
    owned.text.reset();
    return;
  }
  owned.text = utf8;
}

std::optional<std::string> X11Clipboard::Text(HostSelection sel) {
  Owned& owned = owned_[static_cast<size_t>(sel)];
  // Another program may have taken the selection with its SelectionClear
  // still on the way.
  const Window owner = XGetSelectionOwner(display_, owned.selection);
  // Our own text must be returned directly: Convert would wait for an answer from this same
  // window, whose SelectionRequest would sit unhandled in the queue until the deadline.
  if (owner == window_ && owned.text) return owned.text;
  owned.text.reset();
  if (owner == None) return std::nullopt;
  std::string text;
  // UTF-8 comes first because it carries all characters; STRING is the fallback for owners that
  // offer only Latin-1.
  if (std::optional<std::string> utf8 = Convert(owned.selection, utf8String_)) {
    text = std::move(*utf8);
  } else if (std::optional<std::string> latin1 =
                 Convert(owned.selection, XA_STRING)) {
    text = Utf8FromLatin1(*latin1);
  }
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> X11Clipboard::Convert(Atom selection, Atom target) {
  // A value left from an earlier conversion must not be taken for this answer.
  XDeleteProperty(display_, window_, property_);
  XConvertSelection(display_, selection, target, property_, window_, time_);
  XEvent event;
  // A notice without a property is the owner's refusal of this target.
  if (!WaitFor(SelectionNotify, selection, &event, NowMs() + kAnswerMs) ||
      event.xselection.property == None) {
    return std::nullopt;
  }
  Atom type = None;
  std::optional<std::string> value = ReadProperty(&type);
  // INCR announces an answer in parts. ReadProperty has already deleted the announcement, which
  // tells the owner to begin.
  if (value && type == incr_) return ReadIncrementally();
  if (type != target) return std::nullopt;
  return value;
}

// Reads and deletes our property; deleting it is what asks an owner that
// answers in parts for the next one.
std::optional<std::string> X11Clipboard::ReadProperty(Atom* pType) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length counts four-byte units, and this one is large enough to fetch the value whole; the
  // server deletes the property only when nothing is left unread.
  if (XGetWindowProperty(display_, window_, property_, 0, LONG_MAX / 4, True,
                         AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success) {
    return std::nullopt;
  }
  *pType = type;
  std::optional<std::string> value;
  if (type != None && format == 8) {
    // The count is used because the bytes may contain zeros.
    value = std::string(reinterpret_cast<const char*>(data), count);
  } else if (type == incr_) {
    // The announcement is not byte data; an empty value lets Convert tell it from a failed read.
    value = std::string();
  }
  if (data) XFree(data);
  return value;
}

// Each part arrives as a new property value, and reading it deletes it, which calls for the next.
// PropertyNotify reaches the window only if PropertyChangeMask is selected on it.
std::optional<std::string> X11Clipboard::ReadIncrementally() {
  std::string text;
  for (;;) {
    XEvent event;
    // Each wait gets a new deadline, so a long transfer may exceed kAnswerMs in total as long as
    // no single gap does.
    if (!WaitFor(PropertyNotify, property_, &event, NowMs() + kAnswerMs)) {
      return std::nullopt;
    }
    Atom type = None;
    std::optional<std::string> part = ReadProperty(&type);
    // The notice of the property that announced the parts can come first.
    if (!part && type == None) continue;
    if (!part) return std::nullopt;
    // A part of zero length marks the end.
    if (part->empty()) return text;
    text += *part;
  }
}

bool X11Clipboard::WaitFor(int type, Atom atom, XEvent* pEvent,
                           int64_t deadlineMs) {
  Awaited awaited{type, window_, atom};
  XFlush(display_);
  for (;;) {
    // The queue is searched before polling because Xlib may already have read the event from the
    // socket, where poll can't see it. Only the match is removed; the rest keep their order.
    if (XCheckIfEvent(display_, pEvent, IsAwaited,
                      reinterpret_cast<XPointer>(&awaited))) {
      return true;
    }
    const int64_t left = deadlineMs - NowMs();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    // After a signal the loop computes the time left anew, so interruptions don't extend the
    // deadline.
    if (poll(&fd, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
      return false;
    }
  }
}

bool X11Clipboard::HandleEvent(const XEvent& event) {
  if (event.type == SelectionRequest) {
    Answer(event.xselectionrequest);
    return true;
  }
  if (event.type == SelectionClear) {
    Owned* owned = OwnedFor(event.xselectionclear.selection);
    // The new owner's text now counts, so ours is dropped and later requests are refused.
    if (owned && event.xselectionclear.window == window_) owned->text.reset();
    return true;
  }
  return false;
}

// The reply starts out as a refusal, with property None, and names the property only once data has
// been stored in it.
void X11Clipboard::Answer(const XSelectionRequestEvent& request) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  // Clients from before the current conventions name no property.
  const Atom property =
      request.property != None ? request.property : request.target;
  const Owned* owned = OwnedFor(request.selection);
  if (owned && owned->text) {
    bool given = false;
    if (request.target == targets_) {
      // Xlib takes format 32 data as an array of longs, which is what Atom is, even where a long
      // has 64 bits.
      const Atom targets[] = {targets_, utf8String_, XA_STRING};
      XChangeProperty(
          display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
          reinterpret_cast<const unsigned char*>(targets), std::size(targets));
      given = true;
    } else if (request.target == utf8String_) {
      given = Provide(request, property, *owned->text);
    } else if (request.target == XA_STRING) {
      given = Provide(request, property, Latin1FromUtf8(*owned->text));
    }
    if (given) reply.xselection.property = property;
  }
  // Sent in refusals too, so the requester needn't wait for its timeout, and after the property is
  // written, since the notice tells it to read.
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
}

bool X11Clipboard::Provide(const XSelectionRequestEvent& request, Atom property,
                           const std::string& bytes) {
  // Zero means the server has no extended requests, and the ordinary limit applies.
  long maxRequest = XExtendedMaxRequestSize(display_);
  if (maxRequest == 0) maxRequest = XMaxRequestSize(display_);
  // A request's length counts four-byte units, its header included.
  if (bytes.size() > static_cast<size_t>(maxRequest) * 4 - 64) {
    Report("the clipboard's %zu bytes are more than the X server takes at once",
           bytes.size());
    return false;
  }
  XChangeProperty(display_, request.requestor, property, request.target, 8,
                  PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  return true;
}

}  // namespace wpl
