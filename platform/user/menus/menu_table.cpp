#include "user/menus/menu_table.h"

#include <map>
#include <memory>

namespace wpl::menu {
namespace {

struct Table {
  std::map<HMENU, std::unique_ptr<Menu>> menus;
  // Handles are handed out in turn, so a freed handle stays stale for as
  // long as possible before it names a new menu.
  HMENU next = 1;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

HMENU NewMenu() {
  Table& t = TheTable();
  if (t.menus.size() >= 0xFFFF) return 0;
  while (t.next == 0 || t.menus.count(t.next) != 0) ++t.next;
  HMENU h = t.next++;
  t.menus.emplace(h, std::make_unique<Menu>());
  return h;
}

Menu* MenuOf(HMENU hMenu) {
  Table& t = TheTable();
  auto it = t.menus.find(hMenu);
  return it == t.menus.end() ? nullptr : it->second.get();
}

bool FreeMenu(HMENU hMenu) {
  Table& t = TheTable();
  auto it = t.menus.find(hMenu);
  if (it == t.menus.end()) return false;
  // Taken out of the table first: a popup reached twice is freed once.
  std::unique_ptr<Menu> menu = std::move(it->second);
  t.menus.erase(it);
  for (const MenuItem& item : menu->items) {
    if (item.IsPopup()) FreeMenu(item.hSub);
  }
  return true;
}

size_t LiveMenus() { return TheTable().menus.size(); }

bool MenuContains(HMENU hOuter, HMENU hInner) {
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
      if (auto found = FindItem(item.hSub, wId, wFlags)) return found;
    } else if (!item.IsSeparator() && item.id == wId) {
      return ItemRef{hMenu, i};
    }
  }
  return std::nullopt;
}

MenuItem* ItemAt(const ItemRef& ref) {
  Menu* menu = MenuOf(ref.hMenu);
  if (menu == nullptr || ref.index >= menu->items.size()) return nullptr;
  return &menu->items[ref.index];
}

}  // namespace wpl::menu
