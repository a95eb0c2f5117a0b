/*
 * Builds the answer to the probe's tree request by walking the live windows depth first and
 * appending JSON text as it goes. WindowTreeJson starts at the desktop's first child and follows
 * the sibling chain; WindowJson writes one window and calls itself for the children, handing a
 * top-level window's menu to MenuJson, which recurses into popups. Window, class and menu texts
 * pass through JsonString, which also keeps the answer on one line. Nothing is cached, so each
 * call reads the state anew.
 */
#include "host/probe_tree.h"

#include <cstdio>
#include <vector>

#include "charset/cp1252.h"
#include "windows.h"

namespace wpl {
namespace {

// Bounds against a menu or window chain that loops back on itself.
constexpr int kMaxMenuDepth = 8;
constexpr int kMaxWindowDepth = 32;

std::string Bool(bool b) { return b ? "true" : "false"; }

std::string RectJson(const RECT& rc) {
  return "[" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
         std::to_string(rc.right) + "," + std::to_string(rc.bottom) + "]";
}

std::string TextOf(HWND hwnd) {
  int len = GetWindowTextLength(hwnd);
  if (len <= 0) return {};
  // The length leaves out the terminating null, so the buffer has one byte more; the returned
  // count then keeps that null out of the string.
  std::vector<char> buf(len + 1);
  int got = GetWindowText(hwnd, buf.data(), len + 1);
  return std::string(buf.data(), got > 0 ? got : 0);
}

std::string ClassOf(HWND hwnd) {
  char buf[256];
  int got = GetClassName(hwnd, buf, sizeof buf);
  return std::string(buf, got > 0 ? got : 0);
}

std::string MenuJson(HMENU hMenu, int depth) {
  if (depth >= kMaxMenuDepth) return "[]";
  std::string out = "[";
  int count = GetMenuItemCount(hMenu);
  for (int i = 0; i < count; ++i) {
    if (i) out += ",";
    WORD pos = static_cast<WORD>(i);
    WORD state = GetMenuState(hMenu, pos, MF_BYPOSITION);
    HMENU hSub = GetSubMenu(hMenu, i);
    // A popup's high byte is its item count, which would read as flags.
    if (hSub) state &= 0x00FF;
    // A popup with 8 items has 0x08 in that byte, the same bit as MF_SEPARATOR (0x0800): unmasked,
    // it would be written as a separator and lose its items.
    if (state & MF_SEPARATOR) {
      out += "{\"separator\":true}";
      continue;
    }
    char text[256];
    int len = GetMenuString(hMenu, pos, text, sizeof text, MF_BYPOSITION);
    out += "{\"text\":" + JsonString(std::string_view(text, len > 0 ? len : 0));
    out += ",\"checked\":" + Bool(state & MF_CHECKED);
    out += ",\"grayed\":" + Bool(state & MF_GRAYED);
    out += ",\"disabled\":" + Bool(state & MF_DISABLED);
    if (hSub) {
      out += ",\"items\":" + MenuJson(hSub, depth + 1);
    } else {
      out += ",\"id\":" + std::to_string(GetMenuItemID(hMenu, i));
    }
    out += "}";
  }
  return out + "]";
}

std::string WindowJson(HWND hwnd, int depth) {
  bool child = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0;
  RECT rcWindow;
  GetWindowRect(hwnd, &rcWindow);
  RECT rcClient;
  GetClientRect(hwnd, &rcClient);
  // The client rectangle starts at 0,0, so it is moved by its origin on the screen: 200 by 100 at
  // (50,80) becomes [50,80,250,180].
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  OffsetRect(&rcClient, origin.x, origin.y);

  std::string out = "{\"hwnd\":" + std::to_string(hwnd);
  out += ",\"class\":" + JsonString(ClassOf(hwnd));
  out += ",\"text\":" + JsonString(TextOf(hwnd));
  out += ",\"rect\":" + RectJson(rcWindow);
  out += ",\"client\":" + RectJson(rcClient);
  out += ",\"visible\":" + Bool(IsWindowVisible(hwnd));
  out += ",\"enabled\":" + Bool(IsWindowEnabled(hwnd));
  out += ",\"iconic\":" + Bool(IsIconic(hwnd));
  out += ",\"zoomed\":" + Bool(IsZoomed(hwnd));
  out += ",\"active\":" + Bool(GetActiveWindow() == hwnd);
  out += ",\"focus\":" + Bool(GetFocus() == hwnd);
  if (child) {
    out += ",\"id\":" + std::to_string(GetDlgCtrlID(hwnd));
  } else {
    out += ",\"owner\":" + std::to_string(GetWindow(hwnd, GW_OWNER));
    if (HMENU hMenu = GetMenu(hwnd)) out += ",\"menu\":" + MenuJson(hMenu, 0);
  }
  out += ",\"children\":[";
  // Top-level windows have depth 0, so a window at depth 32 is still written, but with an empty
  // children list.
  if (depth < kMaxWindowDepth) {
    bool first = true;
    for (HWND h = GetWindow(hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
      if (!first) out += ",";
      first = false;
      out += WindowJson(h, depth + 1);
    }
  }
  return out + "]}";
}

}  // namespace

std::string JsonString(std::string_view cp1252) {
  std::string out = "\"";
  for (char c : Utf8FromCp1252(cp1252)) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string WindowTreeJson() {
  std::string out = "{\"active\":" + std::to_string(GetActiveWindow());
  out += ",\"focus\":" + std::to_string(GetFocus());
  out += ",\"capture\":" + std::to_string(GetCapture());
  out += ",\"windows\":[";
  bool first = true;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h;
       h = GetWindow(h, GW_HWNDNEXT)) {
    if (!first) out += ",";
    first = false;
    out += WindowJson(h, 0);
  }
  return out + "]}";
}

}  // namespace wpl
