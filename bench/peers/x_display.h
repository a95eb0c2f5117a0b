// The benchmark's own connection to a terminal's X server: when the first
// window shows a picture, what a window or a spot of the screen shows, and
// key presses and pointer moves as the keyboard and mouse make them (XTest).
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

#include "wpl/surface.h"

namespace peers {

struct Rect {
  int x;
  int y;
  int cx;
  int cy;
};

class XDisplay {
 public:
  static std::unique_ptr<XDisplay> Open(const std::string& name,
                                        std::string& why);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // The first mapped top-level window that shows two colours or more (its
  // client has drawn in it), with its place on the screen.
  std::optional<Rect> PaintedWindow();
  // That part of the screen as it shows now.
  bool Grab(const Rect& rc, wpl::Surface& out);
  // One pixel of the screen, 0x00RRGGBB.
  std::optional<uint32_t> Pixel(int x, int y);

  void MovePointer(int x, int y);
  // A key by its keysym name ("a"), pressed or released.
  bool Key(const char* keysym, bool down);

 private:
  explicit XDisplay(Display* dpy) : dpy_(dpy) {}

  Display* const dpy_;
};

}  // namespace peers
