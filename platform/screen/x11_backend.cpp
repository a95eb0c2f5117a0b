/*
 * Shows the desktop's screen in a window drawn with plain Xlib and turns X events into the
 * desktop's input. Open connects, and Start picks the visual before it makes the window, since
 * depth, colormap and pixel format follow from it. Present sends the caller's pixels directly when
 * nothing is scaled and the formats match, and otherwise goes through DrawConverted. WaitEvent
 * drives the input side: it hands out queued input, polls the X socket beside the wake-up pipe and
 * passes events to Translate, whose handlers fill the queue it takes from.
 */
#include "screen/x11_backend.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "charset/cp1252.h"
#include "screen/x11_errors.h"
#include "screen/x11_keys.h"
#include "wpl/surface.h"

namespace wpl {
namespace {

// Rows sent to the server in one image when the picture is converted or
// scaled: a band, not a copy of the whole picture.
constexpr int kBandRows = 64;

// X numbers the middle button 2 and the right one 3, while the input events use 1 for right and 2
// for middle. TranslateButton drops a button that gives -1.
int MouseButton(unsigned xButton) {
  switch (xButton) {
    case Button1:
      return 0;
    case Button3:
      return 1;
    case Button2:
      return 2;
    default:
      return -1;
  }
}

// The screen rectangle whose pixels show in part of the picture.
RECT ScreenRectOf(const ScreenPlacement& p, int cxScreen, int cyScreen, int x,
                  int y, int cx, int cy) {
  // The near edge rounds down and the far edge up, so a screen pixel that shows only in part is
  // included. With a 640-pixel screen drawn 960 wide from x = 0, picture columns 100 to 200 give
  // 66 (from 66.7) and 134 (from 133.3). The product is 64 bits wide so that it cannot overflow an
  // int.
  auto floorTo = [](int v, int origin, int picture, int screen) {
    int64_t s = (static_cast<int64_t>(v) - origin) * screen;
    return static_cast<int>(
        std::clamp<int64_t>(s / std::max(picture, 1), 0, screen));
  };
  // Points in a border clamp to 0 or to the screen's size. An area wholly inside one border
  // therefore gets two equal edges, an empty rectangle that RedrawExposed skips.
  auto ceilTo = [](int v, int origin, int picture, int screen) {
    int64_t s = (static_cast<int64_t>(v) - origin) * screen;
    int64_t d = std::max(picture, 1);
    return static_cast<int>(
        std::clamp<int64_t>(s <= 0 ? 0 : (s + d - 1) / d, 0, screen));
  };
  return RECT{floorTo(x, p.x, p.cx, cxScreen), floorTo(y, p.y, p.cy, cyScreen),
              ceilTo(x + cx, p.x, p.cx, cxScreen),
              ceilTo(y + cy, p.y, p.cy, cyScreen)};
}

// The keysym a press gives with its modifiers (a dead key may be shifted).
KeySym PressedKeysym(XKeyEvent& key) {
  KeySym sym = NoSymbol;
  XLookupString(&key, nullptr, 0, &sym, nullptr);
  return sym;
}

}  // namespace

std::unique_ptr<X11Backend> X11Backend::Open(int cx, int cy, int scale,
                                             const char* title,
                                             std::string* pError) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    *pError =
        "no display: DISPLAY is not set "
        "(WPL_DISPLAY=headless runs without one)";
    return nullptr;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    *pError = std::string("cannot open the display ") + name;
    return nullptr;
  }
  // From here the backend owns the connection, so a failed Start closes it through the destructor.
  std::unique_ptr<X11Backend> backend(new X11Backend(cx, cy, display));
  if (!backend->Start(scale, title, pError)) return nullptr;
  return backend;
}

X11Backend::X11Backend(int cx, int cy, Display* display)
    : picture_(cx, cy), display_(display) {}

X11Backend::~X11Backend() {
  // The context goes before its method and the connection last. The checks allow for a Start that
  // stopped partway.
  if (inputContext_) XDestroyIC(inputContext_);
  if (inputMethod_) XCloseIM(inputMethod_);
  if (gc_) XFreeGC(display_, gc_);
  if (window_ != None) XDestroyWindow(display_, window_);
  if (colormap_ != None) XFreeColormap(display_, colormap_);
  XCloseDisplay(display_);
}

bool X11Backend::Start(int scale, const char* title, std::string* pError) {
  ReportXErrors();
  if (!ChooseVisual(pError)) return false;
  const int screen = DefaultScreen(display_);
  const Window root = RootWindow(display_, screen);

  const std::optional<HostSize> usable = UsableArea();
  const HostSize size = HostWindowSize(Width(), Height(), scale, usable);
  const HostSize area = usable.value_or(HostSize{
      DisplayWidth(display_, screen), DisplayHeight(display_, screen)});
  XSetWindowAttributes attrs{};
  attrs.background_pixel = 0;  // black in every TrueColor visual
  // A window whose depth differs from its parent's needs a border pixel and colormap of its own;
  // with the inherited defaults the server refuses it with BadMatch.
  attrs.border_pixel = 0;
  attrs.colormap = colormap_;
  // A new size redraws everything: the picture moves to the new middle.
  attrs.bit_gravity = ForgetGravity;
  attrs.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask |
                     KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                     PointerMotionMask | FocusChangeMask | PropertyChangeMask;
  // A window 1280 wide in an area of 1920 starts at 320; one larger than the area starts at 0, not
  // at a negative position.
  window_ = XCreateWindow(
      display_, root, std::max(0, (area.cx - size.cx) / 2),
      std::max(0, (area.cy - size.cy) / 2), size.cx, size.cy, 0, depth_,
      InputOutput, visual_,
      CWBackPixel | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask,
      &attrs);
  if (window_ == None) {
    *pError = "cannot open the host window";
    return false;
  }
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  SetProperties(title);
  FindNumLock();
  // Held keys repeat as presses alone, not as releases and presses.
  XkbSetDetectableAutoRepeat(display_, True, nullptr);

  // Drain reads until nothing is left, so the reading end must not block.
  if (!wake_.Open(true)) {
    *pError = "cannot set up the display's wake-up";
    return false;
  }
  // With a server named here WaitEvent opens the input method soon after the first picture;
  // without one it waits for a key that starts a compose sequence.
  fImServer_ = NamesInputMethodServer(std::getenv("XMODIFIERS"));
  clipboard_ = std::make_unique<X11Clipboard>(display_, window_);
  // Xlib reports the connections it opens for itself, such as an input method's, to
  // WatchConnection, which keeps the count that Quiet tests.
  XAddConnectionWatch(display_, WatchConnection,
                      reinterpret_cast<XPointer>(this));
  // The placement is set before the window is mapped, so the first Expose or mouse event already
  // finds it.
  Relayout(size.cx, size.cy);
  XMapWindow(display_, window_);
  XFlush(display_);
  return true;
}

bool X11Backend::ChooseVisual(std::string* pError) {
  const int screen = DefaultScreen(display_);
  XVisualInfo info{};
  Visual* standard = DefaultVisual(display_, screen);
  // A default visual with a palette or fewer than 15 bits is passed over for a 24-bit TrueColor
  // one. Either way the window gets a colormap of its own, which the destructor frees.
  if (standard->c_class == TrueColor && DefaultDepth(display_, screen) >= 15) {
    visual_ = standard;
    depth_ = DefaultDepth(display_, screen);
    colormap_ = XCreateColormap(display_, RootWindow(display_, screen), visual_,
                                AllocNone);
  } else if (XMatchVisualInfo(display_, screen, 24, TrueColor, &info)) {
    visual_ = info.visual;
    depth_ = 24;
    colormap_ = XCreateColormap(display_, RootWindow(display_, screen), visual_,
                                AllocNone);
  } else {
    *pError = "the X server has no true-colour visual";
    return false;
  }
  const unsigned long masks[] = {visual_->red_mask, visual_->green_mask,
                                 visual_->blue_mask};
  // A mask gives its channel's place and width: green 0x07E0 has its lowest bit at 5 and six bits
  // set, so shift 5 and bits 6. The cap of 8 keeps the shift by 8 - bits in VisualPixel from going
  // negative.
  for (size_t i = 0; i < channels_.size(); ++i) {
    const int bits = __builtin_popcountl(masks[i]);
    channels_[i] =
        Channel{masks[i] ? __builtin_ctzl(masks[i]) : 0, std::min(bits, 8)};
  }
  int count = 0;
  int bitsPerPixel = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(display_, &count)) {
    for (int i = 0; i < count; ++i) {
      // Depth alone does not tell the storage: 24-bit pixels may take 24 or 32 bits each, which
      // only the server's format list says.
      if (formats[i].depth == depth_) bitsPerPixel = formats[i].bits_per_pixel;
    }
    XFree(formats);
  }
  const int nativeOrder =
      __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
  // The desktop's pixels are 32-bit 0xRRGGBB values in native byte order. Only when size, masks
  // and byte order all agree can rows be sent as they are; otherwise each pixel goes through
  // VisualPixel.
  fSameFormat_ = bitsPerPixel == 32 && visual_->red_mask == 0xFF0000 &&
                 visual_->green_mask == 0xFF00 && visual_->blue_mask == 0xFF &&
                 ImageByteOrder(display_) == nativeOrder;
  return true;
}

// The work area the window manager leaves free, else the whole screen.
std::optional<HostSize> X11Backend::UsableArea() {
  const int screen = DefaultScreen(display_);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<HostSize> area;
  // The length of 4 counts 32-bit items: x, y, width and height of the first desktop's work area.
  if (XGetWindowProperty(display_, RootWindow(display_, screen),
                         XInternAtom(display_, "_NET_WORKAREA", False), 0, 4,
                         False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_CARDINAL && format == 32 && count >= 4) {
    const auto* values = reinterpret_cast<const long*>(data);
    if (values[2] > 0 && values[3] > 0) {
      area = HostSize{static_cast<int>(values[2]), static_cast<int>(values[3])};
    }
  }
  // Data may be set even when the type or format is not the one wanted, so it is freed outside the
  // test.
  if (data) XFree(data);
  if (!area) {
    area = HostSize{DisplayWidth(display_, screen),
                    DisplayHeight(display_, screen)};
  }
  return area;
}

// The atoms interned here are used by SetTitle and TranslateClientMessage, so this runs before
// either. The title is taken as UTF-8, unlike SetTitle's, which is Windows-1252.
void X11Backend::SetProperties(const char* title) {
  wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
  wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  netWmPing_ = XInternAtom(display_, "_NET_WM_PING", False);
  netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
  utf8String_ = XInternAtom(display_, "UTF8_STRING", False);

  XSizeHints* sizeHints = XAllocSizeHints();
  // Averaged down to half its size, the system font still reads.
  sizeHints->flags = PMinSize | PPosition;
  sizeHints->min_width = std::max(1, Width() / 2);
  sizeHints->min_height = std::max(1, Height() / 2);
  XWMHints* wmHints = XAllocWMHints();
  wmHints->flags = InputHint | StateHint;
  wmHints->input = True;
  wmHints->initial_state = NormalState;
  XClassHint* classHint = XAllocClassHint();
  // XClassHint wants writable strings, so the title is copied; the copy has to live until the
  // properties are set.
  std::string name = title;
  classHint->res_name = name.data();
  classHint->res_class = name.data();
  Xutf8SetWMProperties(display_, window_, title, title, nullptr, 0, sizeHints,
                       wmHints, classHint);
  XFree(classHint);
  XFree(wmHints);
  XFree(sizeHints);
  XChangeProperty(display_, window_, netWmName_, utf8String_, 8,
                  PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title),
                  static_cast<int>(std::strlen(title)));

  // With WM_DELETE_WINDOW listed, the window manager asks by message instead of cutting the
  // connection when the user closes the window.
  Atom protocols[] = {wmDeleteWindow_, netWmPing_};
  XSetWMProtocols(display_, window_, protocols, std::size(protocols));
  const long pid = getpid();
  XChangeProperty(display_, window_,
                  XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid),
                  1);
}

// Num Lock has no fixed modifier bit, so its key is searched for in the eight rows of the modifier
// map. Found in row 4 it gives 1 << 4 = 0x10, which is Mod2Mask. With no such key the mask stays 0
// and Num Lock reads as off.
void X11Backend::FindNumLock() {
  numLockMask_ = 0;
  XModifierKeymap* map = XGetModifierMapping(display_);
  if (!map) return;
  const KeyCode numLock = XKeysymToKeycode(display_, XK_Num_Lock);
  // Unused slots of the map hold 0, so a missing Num Lock key, whose code is also 0, would match
  // them.
  for (int mod = 0; mod < 8 && numLock != 0; ++mod) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      if (map->modifiermap[mod * map->max_keypermod + k] == numLock) {
        numLockMask_ = 1u << mod;
      }
    }
  }
  XFreeModifiermap(map);
}

void X11Backend::OpenInputMethod() {
  // Set before anything can fail: a method that does not open is not tried again at every key.
  fInputMethodTried_ = true;
  // The input method reads the user's locale for its compose table and
  // server; the program's own locale stays as it was.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // A later setlocale may overwrite the string it returned, hence the copy.
  const std::string previous = current ? current : "C";
  std::setlocale(LC_CTYPE, "");
  XSetLocaleModifiers("");
  inputMethod_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  if (inputMethod_) {
    inputContext_ = XCreateIC(
        inputMethod_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
        XNClientWindow, window_, XNFocusWindow, window_, nullptr);
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  if (!inputContext_) return;
  // The method names the events it must see through XFilterEvent. XSelectInput replaces the whole
  // mask, so they are added to the one already selected.
  unsigned long filtered = 0;
  XGetICValues(inputContext_, XNFilterEvents, &filtered, nullptr);
  XWindowAttributes attrs;
  XGetWindowAttributes(display_, window_, &attrs);
  XSelectInput(display_, window_, attrs.your_event_mask | filtered);
  // The window may have received its FocusIn before the context existed.
  XSetICFocus(inputContext_);
}

void X11Backend::Wake() { wake_.Wake(); }

void X11Backend::SetTitle(const std::string& title) {
  const std::string utf8 = Utf8FromCp1252(title);
  // The null hints leave those that SetProperties set in place.
  Xutf8SetWMProperties(display_, window_, utf8.c_str(), utf8.c_str(), nullptr,
                       0, nullptr, nullptr, nullptr);
  XChangeProperty(display_, window_, netWmName_, utf8String_, 8,
                  PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
  XFlush(display_);
}

void X11Backend::SetIcon(int cx, int cy, std::span<const uint32_t> argb) {
  if (cx <= 0 || cy <= 0 || argb.size() != static_cast<size_t>(cx) * cy) return;
  // Format 32 properties travel as longs in Xlib, whatever their size.
  std::vector<long> data;
  // Width and height come ahead of the pixels, so a 16 x 16 icon makes 258 values.
  data.reserve(argb.size() + 2);
  data.push_back(cx);
  data.push_back(cy);
  data.insert(data.end(), argb.begin(), argb.end());
  XChangeProperty(display_, window_,
                  XInternAtom(display_, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
  XFlush(display_);
}

std::string X11Backend::DescribeJson() {
  int x = 0, y = 0;
  Window child = None;
  // A window manager may put the window inside a frame, so its position is asked for relative to
  // the root.
  XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0,
                        &x, &y, &child);
  return HostWindowJson("x11", x, y, cxWindow_, cyWindow_,
                        picture_.Placement());
}

void X11Backend::Relayout(int cxWindow, int cyWindow) {
  cxWindow_ = cxWindow;
  cyWindow_ = cyWindow;
  // A copy just made is black, so the whole screen is asked for again. Otherwise a new size brings
  // Expose events, because of ForgetGravity, and RedrawExposed does the work.
  if (picture_.Place(cxWindow, cyWindow) && fPresented_)
    input_.PushExposed(RECT{0, 0, Width(), Height()});
}

void X11Backend::Present(const Surface& pixels, const RECT& rcScreen) {
  const std::optional<HostPicture::Piece> piece =
      picture_.Present(pixels, rcScreen);
  if (!piece) return;
  fPresented_ = true;
  if (!picture_.Scaled() && fSameFormat_) {
    const RECT& r = piece->rcPicture;
    const ScreenPlacement& p = picture_.Placement();
    // The server takes the band's own rows: nothing is copied.
    XImage* image = XCreateImage(
        display_, visual_, depth_, ZPixmap, 0,
        reinterpret_cast<char*>(const_cast<uint32_t*>(pixels.px.data())),
        pixels.cx, pixels.cy, 32, pixels.cx * 4);
    if (!image) return;
    // The image starts at rcScreen's corner, so the piece's place in it is the difference: in a
    // band from row 100, a piece from row 120 is read at image row 20.
    XPutImage(display_, window_, gc_, image, r.left - rcScreen.left,
              r.top - rcScreen.top, p.x + r.left, p.y + r.top, r.right - r.left,
              r.bottom - r.top);
    image->data = nullptr;  // the band's, not the image's to free
    XDestroyImage(image);
  } else {
    DrawConverted(*piece);
  }
}

// The picture made row by row (scaled, or in the visual's pixel format) and
// sent in bands.
void X11Backend::DrawConverted(const HostPicture::Piece& piece) {
  const RECT& rcPicture = piece.rcPicture;
  const int width = rcPicture.right - rcPicture.left;
  const int height = rcPicture.bottom - rcPicture.top;
  if (width <= 0 || height <= 0) return;
  const int bandRows = std::min(height, kBandRows);
  // Xlib works out bytes_per_line from the width and the 32-bit padding. The buffer's size depends
  // on it, so the image is made without data first.
  XImage* band = XCreateImage(display_, visual_, depth_, ZPixmap, 0, nullptr,
                              width, bandRows, 32, 0);
  if (!band) return;
  std::vector<char> data(static_cast<size_t>(band->bytes_per_line) * bandRows);
  band->data = data.data();
  int bandTop = rcPicture.top;
  int rows = 0;
  // Sends the rows gathered so far and begins the next band below them: 150 rows go out as 64, 64
  // and, by the call after Draw, 22.
  auto send = [&] {
    const ScreenPlacement& p = picture_.Placement();
    XPutImage(display_, window_, gc_, band, 0, 0, p.x + rcPicture.left,
              p.y + bandTop, width, rows);
    bandTop += rows;
    rows = 0;
  };
  // The row number is ignored: rows have to come from the top down without gaps, or bandTop would
  // place them wrongly.
  auto put = [&](int, const uint32_t* line) {
    if (fSameFormat_) {
      std::memcpy(band->data + static_cast<size_t>(rows) * band->bytes_per_line,
                  line, static_cast<size_t>(width) * 4);
    } else {
      for (int x = 0; x < width; ++x) {
        XPutPixel(band, x, rows, VisualPixel(line[x]));
      }
    }
    if (++rows == bandRows) send();
  };
  picture_.Draw(piece, put);
  if (rows > 0) send();
  // The vector owns this memory; XDestroyImage would free it as well.
  band->data = nullptr;
  XDestroyImage(band);
}

uint32_t X11Backend::VisualPixel(uint32_t rgb) const {
  uint32_t pixel = 0;
  for (size_t i = 0; i < channels_.size(); ++i) {
    // Rounds 0, 1 and 2 take red, green and blue from bits 16, 8 and 0 and keep the high bits of
    // each. Green 0xFF with 6 bits at shift 5 becomes 0x3F << 5 = 0x7E0.
    const uint32_t value = (rgb >> (16 - 8 * i)) & 0xFF;
    pixel |= (value >> (8 - channels_[i].bits)) << channels_[i].shift;
  }
  return pixel;
}

void X11Backend::RedrawExposed(const XExposeEvent& expose) {
  // Before the first picture there is nothing to draw again: the whole
  // screen is on its way.
  if (!fPresented_) return;
  // Set at the first Expose that follows a picture; until then WaitEvent does not open an input
  // method.
  fShown_ = true;
  const RECT rc = ScreenRectOf(picture_.Placement(), Width(), Height(),
                               expose.x, expose.y, expose.width, expose.height);
  if (RectEmpty(rc)) return;
  // Scaled, the kept copy can redraw the part at once. At 1:1 there is no copy, so the desktop is
  // asked to present it again.
  if (picture_.Scaled()) {
    DrawConverted(picture_.FromCopy(rc));
  } else {
    input_.PushExposed(rc);
  }
}

// True while no request has been made since a read found nothing. An internal connection rules it
// out, because the poll in WaitEvent watches only the X socket and the pipe.
bool X11Backend::Quiet() const {
  return internalConnections_ == 0 && XNextRequest(display_) == quietRequest_;
}

void X11Backend::WatchConnection(Display*, XPointer self, int, Bool opening,
                                 XPointer*) {
  reinterpret_cast<X11Backend*>(self)->internalConnections_ += opening ? 1 : -1;
}

// Gives true with an event, false after Wake() or at the deadline. One X event may yield no input
// or several, so each round ends back at the queue, and what is left there serves the next call.
bool X11Backend::WaitEvent(InputEvent* pEvent,
                           std::optional<uint64_t> deadline) {
  for (;;) {
    if (input_.Take(pEvent)) return true;
    // Xlib reads only for a request or when asked to (a flush asks too).
    // With no request since a read found nothing, whatever came waits in
    // the socket, and the poll below sees it: an idle tick reads nothing.
    bool fRead = false;  // whether this look read the connection
    if (XEventsQueued(display_, QueuedAlready) == 0 && !Quiet()) {
      // The first picture is out: an input method server may cost its
      // time now.
      if (fShown_ && !fInputMethodTried_ && fImServer_) OpenInputMethod();
      // Without the flush, poll could wait for the effect of requests still sitting in Xlib's
      // buffer.
      XFlush(display_);
      fRead = true;
      // Any later request moves XNextRequest past this number and makes Quiet false.
      if (XEventsQueued(display_, QueuedAlready) == 0)
        quietRequest_ = XNextRequest(display_);
    }
    if (XEventsQueued(display_, QueuedAlready) == 0) {
      int timeout = -1;
      if (deadline) {
        const uint64_t now = Now();
        // A deadline already past ends the wait only if this round has read the connection. If
        // not, poll runs with a timeout of 0 and still notices events waiting in the socket.
        if (now >= *deadline && fRead) return false;
        // The inner min keeps the unsigned difference from wrapping: at 105 with a deadline of 100
        // it is 0, not a huge number.
        timeout = static_cast<int>(
            std::min<uint64_t>(*deadline - std::min(now, *deadline), INT_MAX));
      }
      pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0},
                       {wake_.ReadEnd(), POLLIN, 0}};
      const int ready = poll(fds, 2, timeout);
      // A wake-up goes ahead of X events that arrived with it; those stay in the socket for the
      // next call.
      if (ready > 0 && (fds[1].revents & POLLIN)) {
        wake_.Drain();
        return false;
      }
      if (ready == 0 && (!deadline || Now() >= *deadline)) return false;
      // A wait cut short at INT_MAX or interrupted by a signal goes round again with a fresh
      // timeout.
      if (ready <= 0) continue;
    }
    // Stops once an event has given input. Events still in Xlib's queue make the next call skip
    // the poll.
    while (input_.Empty() && XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      // An event the input method has taken must not be handled a second time as a plain key.
      if (XFilterEvent(&e, None)) continue;
      Translate(e);
    }
  }
}

void X11Backend::Translate(XEvent& e) {
  // The clipboard sees each event first; what it claims goes no further.
  if (clipboard_->HandleEvent(e)) return;
  switch (e.type) {
    case KeyPress:
      clipboard_->SetTime(e.xkey.time);
      TranslateKeyPress(e.xkey);
      break;
    case KeyRelease:
      TranslateKeyRelease(e.xkey);
      break;
    case ButtonPress:
    case ButtonRelease:
      clipboard_->SetTime(e.xbutton.time);
      TranslateButton(e.xbutton, e.type == ButtonPress);
      break;
    case MotionNotify:
      TranslateMouse(InputEvent::Type::MouseMove, e.xmotion.x, e.xmotion.y, 0);
      break;
    case Expose:
      RedrawExposed(e.xexpose);
      break;
    case ConfigureNotify:
      // ConfigureNotify comes for a mere move too, which needs no new layout.
      if (e.xconfigure.width != cxWindow_ || e.xconfigure.height != cyWindow_)
        Relayout(e.xconfigure.width, e.xconfigure.height);
      break;
    case FocusIn:
      if (inputContext_) XSetICFocus(inputContext_);
      break;
    case FocusOut:
      // A grab (the window manager's Alt+Tab) leaves the focus where it was.
      if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
          e.xfocus.detail == NotifyInferior)
        break;
      if (inputContext_) XUnsetICFocus(inputContext_);
      // Keys still down will be released in another window, and this one would go on counting them
      // as held.
      input_.ReleaseHeldKeys();
      break;
    case MappingNotify:
      XRefreshKeyboardMapping(&e.xmapping);
      // Num Lock may now sit on another modifier bit.
      if (e.xmapping.request == MappingModifier) FindNumLock();
      break;
    case ClientMessage:
      TranslateClientMessage(e.xclient);
      break;
    default:
      break;
  }
}

void X11Backend::TranslateKeyPress(XKeyEvent& key) {
  if (!fInputMethodTried_ &&
      (fImServer_ || StartsCompose(PressedKeysym(key)))) {
    // Xlib's own method holds its compose table, half a megabyte, from
    // when it opens: it waits for the first key that starts a sequence,
    // which is also the method's first.
    OpenInputMethod();
    // WaitEvent filtered this key before the method existed, so it is offered again; otherwise a
    // compose sequence would lose its first key.
    if (inputContext_ && XFilterEvent(reinterpret_cast<XEvent*>(&key), None))
      return;
  }
  std::string utf8;
  if (inputContext_) {
    char buf[64];
    KeySym sym = NoSymbol;
    Status status = 0;
    int n =
        Xutf8LookupString(inputContext_, &key, buf, sizeof buf, &sym, &status);
    // On overflow n is the size needed, and the same event may be looked up again with a buffer
    // that large.
    if (status == XBufferOverflow) {
      std::string big(static_cast<size_t>(n), '\0');
      n = Xutf8LookupString(inputContext_, &key, big.data(), n, &sym, &status);
      utf8 = big.substr(0, static_cast<size_t>(std::max(n, 0)));
    } else if (status == XLookupChars || status == XLookupBoth) {
      utf8.assign(buf, static_cast<size_t>(std::max(n, 0)));
    }
  } else {
    // Without an input method Xlib gives a Latin-1 byte; a Unicode keysym
    // carries its code point.
    KeySym sym = NoSymbol;
    char buf[8];
    const int n = XLookupString(&key, buf, sizeof buf, &sym, nullptr);
    char32_t cp = 0;
    // Such a keysym is 0x01000000 plus the code point: 0x010020AC is U+20AC, the euro sign, byte
    // 0x80 in Windows-1252.
    if ((sym & 0xFF000000) == 0x01000000) {
      cp = static_cast<char32_t>(sym & 0xFFFFFF);
    } else if (n == 1) {
      cp = static_cast<unsigned char>(buf[0]);
    }
    if (BYTE b = Cp1252FromCodePoint(cp))
      utf8 = Utf8FromCp1252({reinterpret_cast<const char*>(&b), 1});
  }
  const std::string typed = TypedText(utf8);
  // An input method's text comes as a press of no key.
  if (key.keycode == 0) {
    input_.PushText(typed);
    return;
  }
  // Index 0 gives the keysym without Shift, so the key is named alike in both cases and the typed
  // byte carries the difference. A press of a key already held is a repeat, since no release comes
  // between.
  InputEvent down =
      X11KeyDownEvent(XLookupKeysym(&key, 0), key.state,
                      (key.state & numLockMask_) != 0, input_.Held(key.keycode),
                      typed.empty() ? 0 : static_cast<BYTE>(typed[0]));
  input_.PushKeyDown(key.keycode, down);
  // The key event carries one character; whatever else the press typed follows as text.
  if (typed.size() > 1) input_.PushText(std::string_view(typed).substr(1));
}

void X11Backend::TranslateKeyRelease(XKeyEvent& key) {
  // The keycode is the one from the press, but the virtual key of a keypad key can differ if Num
  // Lock changed in between.
  input_.PushKeyUp(key.keycode,
                   VirtualKeyFromKeysym(XLookupKeysym(&key, 0),
                                        (key.state & numLockMask_) != 0));
}

void X11Backend::TranslateButton(const XButtonEvent& button, bool down) {
  // X reports the wheel as buttons 4 (up) and 5 (down), a whole notch each, so there are no
  // fractions to add up.
  if (button.button == Button4 || button.button == Button5) {
    if (!down) return;  // a notch is a press and a release
    input_.PushWheel(picture_.ScreenPoint(button.x, button.y),
                     button.button == Button4 ? 1 : -1);
    return;
  }
  const int index = MouseButton(button.button);
  if (index < 0) return;
  TranslateMouse(
      down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp,
      button.x, button.y, index);
}

void X11Backend::TranslateMouse(InputEvent::Type type, int x, int y,
                                int button) {
  input_.PushMouse(type, picture_.ScreenPoint(x, y), button);
}

void X11Backend::TranslateClientMessage(const XClientMessageEvent& message) {
  if (message.message_type != wmProtocols_ || message.format != 32) return;
  const Atom protocol = static_cast<Atom>(message.data.l[0]);
  if (protocol == wmDeleteWindow_) {
    input_.PushClose();
  } else if (protocol == netWmPing_) {
    // The window manager asks whether we still answer.
    XEvent reply{};
    reply.xclient = message;
    // The reply is the same message sent to the root with only its window changed. Without an
    // answer the window manager may take the program for hung.
    reply.xclient.window = DefaultRootWindow(display_);
    XSendEvent(display_, reply.xclient.window, False,
               SubstructureNotifyMask | SubstructureRedirectMask, &reply);
  }
}

}  // namespace wpl
