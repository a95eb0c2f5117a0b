#include "x_display.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace peers {
namespace {

// A window unmapped between the look and the read is no reason to end.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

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

}  // namespace

std::unique_ptr<XDisplay> XDisplay::Open(const std::string& name,
                                         std::string& why) {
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
    XImage* image = XGetImage(dpy_, children[i], 0, 0, unsigned(a.width),
                              unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) continue;
    const unsigned long first = XGetPixel(image, 0, 0);
    for (int y = 0; y < a.height && !found; y++) {
      for (int x = 0; x < a.width; x++) {
        if (XGetPixel(image, x, y) != first) {
          found = Rect{a.x + a.border_width, a.y + a.border_width, a.width,
                       a.height};
          break;
        }
      }
    }
    XDestroyImage(image);
  }
  if (children) XFree(children);
  return found;
}

bool XDisplay::Grab(const Rect& rc, wpl::Surface& out) {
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
  XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
  XFlush(dpy_);
}

bool XDisplay::Key(const char* keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(dpy_, XStringToKeysym(keysym));
  if (code == 0) return false;
  XTestFakeKeyEvent(dpy_, code, down, CurrentTime);
  XFlush(dpy_);
  return true;
}

}  // namespace peers
