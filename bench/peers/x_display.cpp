/*
 * Looks at an X server's screen and feeds it input through one connection. Reads fetch an image
 * from the server and either reduce it to a yes or no on its colours or copy it into a surface of
 * 0x00RRGGBB pixels. Input goes out as XTest events, flushed at once. Failed requests come back as
 * null or zero results instead of ending the process, so the callers here test each result.
 */
#include "x_display.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace peers {
namespace {

// A window unmapped between the look and the read is no reason to end.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Takes over the image and destroys it once copied. A null image, as from a failed XGetImage,
// gives false and leaves `out` untouched.
bool ToSurface(XImage* image, wpl::Surface& out) {
  if (!image) return false;
  out = wpl::Surface(image->width, image->height, 0);
  for (int y = 0; y < image->height; y++) {
    uint32_t* row = out.Row(y);
    for (int x = 0; x < image->width; x++) {
      row[x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return true;
}

// Whether the image holds more than one colour.  The look is repeated
// every millisecond until a window shows something, so it must not take
// longer for a large window than for a small one: 32-bit pixels are
// compared in place, not through XGetPixel (some 8 ms for 1024 x 768).
bool TwoColours(XImage* image) {
  if (image->bits_per_pixel == 32) {
    // The top byte is masked off because it carries no colour and could make equal pixels differ.
    const auto first =
        *reinterpret_cast<const uint32_t*>(image->data) & 0xFFFFFF;
    for (int y = 0; y < image->height; y++) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          image->data + size_t(y) * size_t(image->bytes_per_line));
      for (int x = 0; x < image->width; x++) {
        if ((row[x] & 0xFFFFFF) != first) return true;
      }
    }
    return false;
  }
  const unsigned long first = XGetPixel(image, 0, 0);
  for (int y = 0; y < image->height; y++) {
    for (int x = 0; x < image->width; x++) {
      if (XGetPixel(image, x, y) != first) return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<XDisplay> XDisplay::Open(const std::string& name,
                                         std::string& why) {
  // Xlib's default handler exits the process on a protocol error. The handler is process-wide, not
  // tied to this connection.
  XSetErrorHandler(IgnoreError);
  Display* dpy = XOpenDisplay(name.c_str());
  if (!dpy) {
    why = "cannot open display " + name;
    return nullptr;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
    XCloseDisplay(dpy);
    why = "the X server has no XTest";
    return nullptr;
  }
  return std::unique_ptr<XDisplay>(new XDisplay(dpy));
}

XDisplay::~XDisplay() { XCloseDisplay(dpy_); }

// XQueryTree lists children from the bottom of the stack up, so with several painted windows the
// lowest one is returned.
std::optional<Rect> XDisplay::PaintedWindow() {
  Window root, parent;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children,
                  &count)) {
    return std::nullopt;
  }
  std::optional<Rect> found;
  for (unsigned i = 0; i < count && !found; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy_, children[i], &a) ||
        a.map_state != IsViewable || a.width < 2 || a.height < 2) {
      continue;
    }
    // The window may have gone since its attributes were read; the null image then just moves the
    // search on.
    XImage* image = XGetImage(dpy_, children[i], 0, 0, unsigned(a.width),
                              unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) continue;
    // A window's x and y locate the outer corner of its border, while the image starts inside it:
    // x 10 with a border of 2 gives 12.
    if (TwoColours(image))
      found =
          Rect{a.x + a.border_width, a.y + a.border_width, a.width, a.height};
    XDestroyImage(image);
  }
  if (children) XFree(children);
  return found;
}

bool XDisplay::Grab(const Rect& rc, wpl::Surface& out) {
  // Reading the root window includes the windows shown on top of it. An area reaching off the
  // screen makes the request fail, hence false.
  return ToSurface(
      XGetImage(dpy_, DefaultRootWindow(dpy_), rc.x, rc.y, unsigned(rc.cx),
                unsigned(rc.cy), AllPlanes, ZPixmap),
      out);
}

std::optional<uint32_t> XDisplay::Pixel(int x, int y) {
  wpl::Surface one;
  if (!Grab(Rect{x, y, 1, 1}, one)) return std::nullopt;
  return one.At(0, 0);
}

void XDisplay::MovePointer(int x, int y) {
  // The last argument is a delay in milliseconds; CurrentTime is 0, so the event happens at once.
  XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
  XFlush(dpy_);
}

bool XDisplay::Key(const char* keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(dpy_, XStringToKeysym(keysym));
  // Keycode 0 means that no key carries this keysym; nothing is sent then.
  if (code == 0) return false;
  XTestFakeKeyEvent(dpy_, code, down, CurrentTime);
  XFlush(dpy_);
  return true;
}

}  // namespace peers
