/*
 * Keeps menus in the shared handle table and walks the tree they form. Items refer to their popups
 * by handle, so each step down goes through MenuOf again and a popup that is gone reads as nullptr
 * instead of a dangling pointer.
 */
#include "user/menus/menu_table.h"

#include <memory>

namespace wpl::menu {

HMENU NewMenu() { return Handles().Add(std::make_unique<Menu>()); }

Menu* MenuOf(HMENU hMenu) { return Handles().Find<Menu>(hMenu); }

bool FreeMenu(HMENU hMenu) {
  // Taken out of the table first: a popup reached twice is freed once.
  std::unique_ptr<Menu> menu = Handles().Remove<Menu>(hMenu);
  if (!menu) return false;
  for (const MenuItem& item : menu->items) {
    if (item.IsPopup()) FreeMenu(item.hSub);
  }
  return true;
}

size_t LiveMenus() { return Handles().Live<Menu>().size(); }

bool MenuContains(HMENU hOuter, HMENU hInner) {
  // Handles are compared before any lookup, so a menu contains itself.
  if (hOuter == hInner) return true;
  const Menu* menu = MenuOf(hOuter);
  if (menu == nullptr) return false;
  for (const MenuItem& item : menu->items) {
    if (item.IsPopup() && MenuContains(item.hSub, hInner)) return true;
  }
  return false;
}

std::optional<ItemRef> FindItem(HMENU hMenu, WORD wId, WORD wFlags) {
  const Menu* menu = MenuOf(hMenu);
  if (menu == nullptr) return std::nullopt;
  if (wFlags & MF_BYPOSITION) {
    if (wId >= menu->items.size()) return std::nullopt;
    return ItemRef{hMenu, wId};
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    // A popup item has no command id of its own: only what it opens counts.
    if (item.IsPopup()) {
      // The search passes the same flags down, so it stays by command; the result names the inner
      // popup and the index there, not hMenu.
      if (auto found = FindItem(item.hSub, wId, wFlags)) return found;
    } else if (!item.IsSeparator() && item.id == wId) {
      return ItemRef{hMenu, i};
    }
  }
  return std::nullopt;
}

MenuItem* ItemAt(const ItemRef& ref) {
  Menu* menu = MenuOf(ref.hMenu);
  // The index is checked again because the menu may have shrunk since the ItemRef was made.
  if (menu == nullptr || ref.index >= menu->items.size()) return nullptr;
  return &menu->items[ref.index];
}

}  // namespace wpl::menu
