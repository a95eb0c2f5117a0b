/*
 * Drives and inspects an X display from outside the program under test, in two ways. Input,
 * selections and screenshots go through command-line tools run as child processes with DISPLAY
 * set, while key bindings, window properties, window pixels and close requests use an Xlib
 * connection opened and closed within the call. Window queries start from a process id, which is
 * matched against the direct children of the root window. Selections and screenshots pass through
 * a temporary file that is removed before returning.
 */
#include "xtools.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "process.h"
#include "wait.h"
#include "wpl/surface_dc.h"

namespace e2e {
namespace {

constexpr int kToolMs = 20000;

// The process a top-level window says it belongs to (_NET_WM_PID), or 0.
pid_t WindowPid(Display* dpy, Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  // Asks for one 32-bit item; Xlib still hands format 32 data back as an array of unsigned long, 8
  // bytes each on 64-bit Linux, hence the cast. A window without the property gives count 0 and so
  // pid 0.
  if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), 0, 1,
                         False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32 && count == 1) {
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data) XFree(data);
  return pid;
}

// The top-level windows of process pid.
std::vector<Window> WindowsOf(Display* dpy, pid_t pid) {
  std::vector<Window> windows;
  Window root, parent;
  Window* children = nullptr;
  unsigned count = 0;
  // XQueryTree lists children from the bottom of the stack to the top, so the first window here is
  // the lowest one, not the topmost.
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children,
                 &count)) {
    for (unsigned i = 0; i < count; ++i) {
      if (WindowPid(dpy, children[i]) == pid) windows.push_back(children[i]);
    }
    if (children) XFree(children);
  }
  return windows;
}

// A window that has not listed WM_DELETE_WINDOW in its WM_PROTOCOLS does not expect the message,
// so RequestClose passes it over.
bool TakesDeleteWindow(Display* dpy, Window w, Atom deleteWindow) {
  Atom* protocols = nullptr;
  int count = 0;
  bool takes = false;
  if (XGetWMProtocols(dpy, w, &protocols, &count)) {
    for (int i = 0; i < count; ++i) takes |= protocols[i] == deleteWindow;
    XFree(protocols);
  }
  return takes;
}

// The keysyms of the characters of UTF-8 `text` beyond ASCII: Latin-1's
// are their code points, the rest Unicode keysyms.
std::vector<KeySym> KeysymsBeyondAscii(const std::string& text) {
  std::vector<KeySym> keysyms;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // ASCII bytes give no keysym, and a sequence cut off by the end of the text is dropped, so the
    // loop below stays within it.
    if (len > 1 && i + len <= text.size()) {
      // The mask keeps the lead byte's payload and each further byte adds six bits. For C3 A9,
      // 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 is 0xE9, used as it is; E2 82 AC gives 0x20AC, which
      // becomes 0x010020AC.
      unsigned long cp = lead & (0x7F >> len);
      for (size_t k = 1; k < len; ++k)
        cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      keysyms.push_back(cp < 0x100 ? cp : 0x01000000 | cp);
    }
    i += len;
  }
  return keysyms;
}

// xdotool types a keysym the keyboard map lacks by binding it to a spare
// key for that one keystroke, and a program that reads the key after the
// binding is undone sees nothing.  Bound here for good before typing, the
// program learns the binding ahead of the key, in the order X sends them.
bool BindForGood(const std::string& display,
                 const std::vector<KeySym>& wanted) {
  if (wanted.empty()) return true;
  Display* dpy = XOpenDisplay(display.c_str());
  if (!dpy) return false;
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(dpy, &minCode, &maxCode);
  // One row of perCode keysyms for each keycode, starting at minCode: with minCode 8 and perCode
  // 7, keycode 10 begins at index 14.
  KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(minCode),
                                    maxCode - minCode + 1, &perCode);
  bool fBound = map != nullptr;
  for (KeySym keysym : wanted) {
    if (!fBound) break;
    const int count = (maxCode - minCode + 1) * perCode;
    // Also true for a keysym bound earlier in this loop, as the local map is updated too, so a
    // character that occurs twice takes one key.
    if (std::find(map, map + count, keysym) != map + count) continue;
    int spare = -1;
    for (int code = maxCode; code >= minCode && spare < 0; --code) {
      const KeySym* syms = map + (code - minCode) * perCode;
      if (std::all_of(syms, syms + perCode,
                      [](KeySym k) { return k == NoSymbol; }))
        spare = code;
    }
    if (spare < 0) {
      fBound = false;
      break;
    }
    KeySym* syms = map + (spare - minCode) * perCode;
    // Each column gets the keysym, so that shift does not change what the key gives.
    std::fill(syms, syms + perCode, keysym);
    XChangeKeyboardMapping(dpy, spare, perCode, syms, 1);
  }
  if (map) XFree(map);
  // Waits until the server has handled the changes, so that a tool started afterwards finds the
  // keys bound.
  XSync(dpy, False);
  XCloseDisplay(dpy);
  return fBound;
}

}  // namespace

bool XTools::BindKeys(const std::vector<std::string>& names) {
  std::vector<KeySym> wanted;
  for (const std::string& name : names) {
    const KeySym keysym = XStringToKeysym(name.c_str());
    // An unknown name fails the call before anything is bound, since the names are all resolved
    // first.
    if (keysym == NoSymbol) return false;
    wanted.push_back(keysym);
  }
  return BindForGood(display_, wanted);
}

// A tool succeeds only if it exits by itself with status 0 within kToolMs; a timeout, a signal or
// another status prints the tool's stderr and gives false.
bool XTools::RunTool(const std::vector<std::string>& argv) {
  std::string error;
  std::unique_ptr<Process> tool =
      Process::Start(argv, CleanEnvironment({"DISPLAY=" + display_}), &error);
  if (!tool) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  std::optional<int> status = tool->WaitExit(kToolMs);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    std::fprintf(stderr, "%s failed: %s\n", argv[0].c_str(),
                 tool->Stderr().c_str());
    return false;
  }
  return true;
}

bool XTools::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunTool(argv);
}

bool XTools::Click(int x, int y) {
  return Xdotool(
      {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

bool XTools::Type(const std::string& text) {
  // Binding comes first and its failure stops the typing. The -- lets text that starts with a dash
  // through as text, not as an option.
  return BindForGood(display_, KeysymsBeyondAscii(text)) &&
         Xdotool({"type", "--delay", "30", "--", text});
}

bool XTools::Key(const std::string& keys) { return Xdotool({"key", keys}); }

std::unique_ptr<Process> XTools::OfferSelection(const std::string& selection,
                                                const std::string& utf8) {
  char path[] = "/tmp/wpl-e2e-copy-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return nullptr;
  const bool written =
      write(fd, utf8.data(), utf8.size()) == static_cast<ssize_t>(utf8.size());
  close(fd);
  std::unique_ptr<Process> xclip;
  std::string error;
  // -quiet keeps xclip in the foreground, serving until it is ended.
  if (written) {
    xclip = Process::Start(
        {"/usr/bin/xclip", "-quiet", "-selection", selection, "-in", path},
        CleanEnvironment({"DISPLAY=" + display_}), &error);
  }
  if (!xclip) std::fprintf(stderr, "xclip: %s\n", error.c_str());
  // xclip has read the file once it owns the selection.
  const bool owned =
      xclip &&
      WaitUntil([&] { return SelectionText(selection) == utf8; }, kToolMs);
  // The file has to outlast the wait above, because xclip opens it by name at a moment this
  // process cannot see.
  unlink(path);
  return owned ? std::move(xclip) : nullptr;
}

std::optional<std::string> XTools::SelectionText(const std::string& selection) {
  char path[] = "/tmp/wpl-e2e-paste-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return std::nullopt;
  close(fd);
  // xclip pastes to its standard output, which the test's processes do not
  // keep: a shell points it at the file.
  std::optional<std::string> text;
  // The selection name and the path reach the script as $0 and $1, so the shell does not interpret
  // characters in them, and exec makes xclip's exit status the one RunTool checks.
  if (RunTool({"/bin/sh", "-c",
               "exec /usr/bin/xclip -out -selection \"$0\" "
               "> \"$1\" 2>/dev/null",
               selection, path})) {
    std::ifstream in(path, std::ios::binary);
    text.emplace((std::istreambuf_iterator<char>(in)),
                 std::istreambuf_iterator<char>());
  }
  unlink(path);
  return text;
}

bool XTools::Screenshot(wpl::Surface* pOut) {
  char path[] = "/tmp/wpl-e2e-shot-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  // The png: prefix names the format, which import cannot take from a path without an extension.
  bool ok = RunTool({"/usr/bin/import", "-display", display_, "-window", "root",
                     std::string("png:") + path}) &&
            wpl::gdi::ReadPng(path, *pOut);
  unlink(path);
  return ok;
}

bool XTools::WindowIcon(pid_t pid, wpl::Surface* pOut) {
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return false;
  const Atom netWmIcon = XInternAtom(dpy, "_NET_WM_ICON", False);
  bool found = false;
  for (Window w : WindowsOf(dpy, pid)) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    // Width, height, then the pixels, each a long of 32 bits in use.
    if (XGetWindowProperty(dpy, w, netWmIcon, 0, 1 << 20, False, XA_CARDINAL,
                           &type, &format, &n, &after, &data) == Success &&
        data && format == 32 && n >= 2) {
      const auto* v = reinterpret_cast<const unsigned long*>(data);
      const unsigned long cx = v[0], cy = v[1];
      // The property must hold all the pixels its header promises before they are read: a 32 x 32
      // icon needs 2 + 1024 items.
      if (cx > 0 && cy > 0 && n >= 2 + cx * cy) {
        *pOut = wpl::Surface(static_cast<int>(cx), static_cast<int>(cy), 0);
        for (unsigned long p = 0; p < cx * cy; ++p) {
          pOut->px[p] = static_cast<uint32_t>(v[2 + p]);
        }
        found = true;
      }
    }
    if (data) XFree(data);
    if (found) break;
  }
  XCloseDisplay(dpy);
  return found;
}

bool XTools::RequestClose(pid_t pid) {
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return false;
  const Atom wmProtocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  bool sent = false;
  for (Window w : WindowsOf(dpy, pid)) {
    if (!TakesDeleteWindow(dpy, w, deleteWindow)) continue;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = wmProtocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(deleteWindow);
    ev.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that created the window, whatever events
    // it selected.
    sent |= XSendEvent(dpy, w, False, NoEventMask, &ev) != 0;
  }
  XCloseDisplay(dpy);
  return sent;
}

bool XTools::CoverAndUncover(pid_t pid, int x, int y, int cx, int cy) {
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return false;
  const std::vector<Window> windows = WindowsOf(dpy, pid);
  int xRoot = 0, yRoot = 0;
  Window child = None;
  const bool found =
      !windows.empty() &&
      XTranslateCoordinates(dpy, windows[0], DefaultRootWindow(dpy), x, y,
                            &xRoot, &yRoot, &child);
  if (found) {
    XSetWindowAttributes cover{};
    // Override-redirect keeps a window manager from placing or framing the cover, so it lands on
    // the root coordinates worked out above.
    cover.override_redirect = True;
    cover.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
    const Window w = XCreateWindow(
        dpy, DefaultRootWindow(dpy), xRoot, yRoot, cx, cy, 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &cover);
    XMapRaised(dpy, w);
    // Each XSync returns once the server has carried out the requests so far, so the cover has
    // been mapped before it is destroyed and is gone when the call returns.
    XSync(dpy, False);
    XDestroyWindow(dpy, w);
    XSync(dpy, False);
  }
  XCloseDisplay(dpy);
  return found;
}

bool XTools::WindowPixels(pid_t pid, wpl::Surface* pOut) {
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return false;
  const std::vector<Window> windows = WindowsOf(dpy, pid);
  XWindowAttributes attrs;
  XImage* image = nullptr;
  if (!windows.empty() && XGetWindowAttributes(dpy, windows[0], &attrs)) {
    image = XGetImage(dpy, windows[0], 0, 0, attrs.width, attrs.height,
                      AllPlanes, ZPixmap);
  }
  if (image) {
    const unsigned long masks[] = {attrs.visual->red_mask,
                                   attrs.visual->green_mask,
                                   attrs.visual->blue_mask};
    *pOut = wpl::Surface(image->width, image->height, 0);
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        uint32_t rgb = 0;
        for (unsigned long mask : masks) {
          // Each channel is moved down to bit 0 and then up so that its top bit lands on bit 7.
          // With a red mask of 0xF800 the shifts are 11 and 3, so full red, 31, becomes 248.
          const unsigned long value = (pixel & mask) >> __builtin_ctzl(mask);
          rgb = rgb << 8 |
                static_cast<uint32_t>(value << (8 - __builtin_popcountl(mask)));
        }
        pOut->Row(y)[x] = rgb;
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(dpy);
  return image != nullptr;
}

std::string XTools::WindowTitle(pid_t pid) {
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return {};
  const Atom netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Window root, parent;
  Window* children = nullptr;
  unsigned count = 0;
  std::string title;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children,
                 &count)) {
    // Goes on past windows of the process that have no title, until one gives text.
    for (unsigned i = 0; i < count && title.empty(); ++i) {
      if (WindowPid(dpy, children[i]) != pid) continue;
      Atom type;
      int format;
      unsigned long n, after;
      unsigned char* data = nullptr;
      // The length counts 4-byte units, so up to 4096 bytes of the title are read, and n is a byte
      // count because the format is 8.
      if (XGetWindowProperty(dpy, children[i], netWmName, 0, 1024, False, utf8,
                             &type, &format, &n, &after, &data) == Success &&
          data && format == 8) {
        title.assign(reinterpret_cast<char*>(data), n);
      }
      if (data) XFree(data);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(dpy);
  return title;
}

}  // namespace e2e
