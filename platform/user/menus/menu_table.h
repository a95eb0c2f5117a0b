// Menus as the USER layer keeps them: a handle table of menus, each a list of
// items, some of which open popup menus of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kernel/handle_table.h"
#include "windows.h"

namespace wpl::menu {

// The item flags a menu keeps; GetMenuState reports them.
constexpr WORD kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP |
                            MF_MENUBREAK | MF_MENUBARBREAK | MF_SEPARATOR;

struct MenuItem {
  WORD flags = 0;    // of kItemFlags
  WORD id = 0;       // command id; 0 for separators and popups
  HMENU hSub = 0;    // the popup menu an MF_POPUP item opens
  std::string text;  // Windows-1252; '&' marks the mnemonic, '\t' the keys

  bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
  bool IsPopup() const { return (flags & MF_POPUP) != 0; }
  // Grayed or disabled items can be selected but not chosen.
  bool IsEnabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
};

// A menu bar and a popup menu are kept alike: what a menu is depends on
// where it is used.
struct Menu {
  std::vector<MenuItem> items;
};

// A new empty menu, 0 when the table is full.
HMENU NewMenu();
// The menu of a live handle, nullptr for 0 or a stale handle.
Menu* MenuOf(HMENU hMenu);
// Frees the menu and the popups its items open; false for a stale handle.
bool FreeMenu(HMENU hMenu);
// Whether hInner is hOuter or is opened, at any depth, from hOuter's items.
bool MenuContains(HMENU hOuter, HMENU hInner);
// Menus in the table, popups counted one by one, for leak checks.
size_t LiveMenus();

// Where an item named by wId lives.  By position it is hMenu's own item
// number wId; by command (MF_BYCOMMAND) it is the first item with that
// command id, searched depth first through the popups as well.
struct ItemRef {
  HMENU hMenu = 0;
  size_t index = 0;
};
std::optional<ItemRef> FindItem(HMENU hMenu, WORD wId, WORD wFlags);
// The item an ItemRef names, nullptr once it is gone.
MenuItem* ItemAt(const ItemRef& ref);

}  // namespace wpl::menu

WPL_HANDLE_KIND(wpl::menu::Menu, wpl::HandleKind::Menu);
