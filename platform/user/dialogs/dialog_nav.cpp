/*
 * Finds the next control by index arithmetic over NavItems alone, without touching windows;
 * NextTabItem circles the whole list, NextGroupItem only the range GroupOf returns.
 */
#include "user/dialogs/dialog_nav.h"

namespace wpl::dlg {
namespace {

int Step(int i, int n, bool fPrevious) {
  // Adding n keeps the step back from 0 in range: with n = 4 it gives 3.
  return fPrevious ? (i + n - 1) % n : (i + 1) % n;
}

}  // namespace

int NextTabItem(std::span<const NavItem> items, int from, bool fPrevious) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  // Starting just outside the list makes the first step land on its end.
  int i = from >= 0 && from < n ? from : (fPrevious ? 0 : n - 1);
  // The n-th step is back at the starting index, so a lone tab stop finds itself.
  for (int k = 0; k < n; ++k) {
    i = Step(i, n, fPrevious);
    if (items[i].fTabStop && items[i].fAvailable) return i;
  }
  return -1;
}

Group GroupOf(std::span<const NavItem> items, int i) {
  const int n = static_cast<int>(items.size());
  // With groups starting at 0 and 3 of five items, i = 1 gives [0, 3).
  Group g{i, i + 1};
  while (g.first > 0 && !items[g.first].fGroup) --g.first;
  while (g.end < n && !items[g.end].fGroup) ++g.end;
  return g;
}

int NextGroupItem(std::span<const NavItem> items, int from, bool fPrevious) {
  const int n = static_cast<int>(items.size());
  if (from < 0 || from >= n) return -1;
  const auto [first, end] = GroupOf(items, from);
  const int size = end - first;
  int i = from - first;
  for (int k = 1; k < size; ++k) {
    i = Step(i, size, fPrevious);
    if (items[first + i].fAvailable) return first + i;
  }
  return from;
}

}  // namespace wpl::dlg
