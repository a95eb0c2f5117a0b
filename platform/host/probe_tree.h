// What the probe interface reports about the desktop: its windows,
// topmost first, with their children and menus, as one line of JSON.  Built
// only from the layer's public functions, as an outside observer sees it.
#pragma once

#include <string>
#include <string_view>

namespace wpl {

// JSON string literal of Windows-1252 text (as UTF-8, quotes included).
std::string JsonString(std::string_view cp1252);

// {"active":h,"focus":h,"capture":h,"windows":[...]}; each window has
// hwnd, class, text, rect and client (screen coordinates, [l,t,r,b]),
// visible, enabled, iconic, zoomed, active, focus, owner (top-level) or id
// (child), menu (items: text, id or items, checked, grayed, disabled,
// separator) and children.
std::string WindowTreeJson();

}  // namespace wpl
