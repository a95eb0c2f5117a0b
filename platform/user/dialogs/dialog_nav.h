// How the keyboard moves between a dialog's controls, over the controls in
// their order of creation: Tab to the next tab stop, the arrows within a
// group.
#pragma once

#include <span>

namespace wpl::dlg {

struct NavItem {
  bool fTabStop = false;   // WS_TABSTOP
  bool fGroup = false;     // WS_GROUP: the first control of a group
  bool fAvailable = true;  // visible and enabled
};

// The next (or previous) available tab stop after `from`, going round; from
// may be -1 (none: the first or the last tab stop).  `from` itself when it
// is the only one, -1 when there is none.
int NextTabItem(std::span<const NavItem> items, int from, bool fPrevious);

// The group that item i belongs to: [first, end), first being the nearest
// item at or before i that starts a group (or the first item).
struct Group {
  int first = 0;
  int end = 0;
};
Group GroupOf(std::span<const NavItem> items, int i);

// The next (or previous) available control of from's group, going round
// within the group; `from` itself when no other qualifies.
int NextGroupItem(std::span<const NavItem> items, int from, bool fPrevious);

}  // namespace wpl::dlg
