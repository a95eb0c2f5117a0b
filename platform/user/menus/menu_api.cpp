// The menu functions of windows.h that build, change and read menus.
#include <optional>

#include "user/core/text_buffer.h"
#include "user/menus/menu_table.h"
#include "windows.h"

using wpl::menu::FindItem;
using wpl::menu::ItemAt;
using wpl::menu::Menu;
using wpl::menu::MenuItem;
using wpl::menu::MenuOf;

namespace {

// The item that wFlags and the other arguments describe, or nothing when
// they describe none this layer can show (bitmaps, owner-drawn items, a
// popup that does not exist or would open a menu inside itself).
std::optional<MenuItem> MakeItem(HMENU hMenu, WORD wFlags, WORD wIDNewItem,
                                 LPCSTR lpNewItem) {
  // Refused before anything is built, so callers can give up with their menu unchanged.
  if (wFlags & (MF_BITMAP | MF_OWNERDRAW)) return std::nullopt;
  MenuItem item;
  // A separator keeps only its own and the break flags; the id, popup handle and text passed with
  // it are ignored.
  if (wFlags & MF_SEPARATOR) {
    item.flags = wFlags & (MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK);
    return item;
  }
  item.flags = wFlags & wpl::menu::kItemFlags;
  if (wFlags & MF_POPUP) {
    // With MF_POPUP the id argument carries the handle of the popup instead of a command id.
    HMENU hSub = wIDNewItem;
    if (MenuOf(hSub) == nullptr || wpl::menu::MenuContains(hSub, hMenu)) {
      return std::nullopt;
    }
    item.hSub = hSub;
  } else {
    item.id = wIDNewItem;
  }
  if (lpNewItem != nullptr) item.text = lpNewItem;
  return item;
}

// Takes the item out; the popup it opened is destroyed unless fKeepPopup.
BOOL TakeItem(HMENU hMenu, WORD nPosition, WORD wFlags, bool fKeepPopup) {
  // A search can end in another menu than hMenu, so the item is erased from the menu that the
  // result names.
  auto ref = FindItem(hMenu, nPosition, wFlags);
  if (!ref) return FALSE;
  Menu* menu = MenuOf(ref->hMenu);
  // Copied because erasing destroys the element, while its popup handle is still needed below. The
  // popup is freed only after no item here refers to it.
  MenuItem item = menu->items[ref->index];
  menu->items.erase(menu->items.begin() + static_cast<long>(ref->index));
  if (item.IsPopup() && !fKeepPopup) wpl::menu::FreeMenu(item.hSub);
  return TRUE;
}

BOOL ModifyItem(HMENU hMenu, WORD wIDItem, WORD wFlags, WORD wIDNewItem,
                LPCSTR lpNewItem) {
  auto ref = FindItem(hMenu, wIDItem, wFlags);
  if (!ref) return FALSE;
  // Built completely before the old item is touched, so a refused change leaves the menu as it
  // was. The check for a menu inside itself uses the menu that holds the item, not the one the
  // search began in.
  auto item = MakeItem(ref->hMenu, wFlags, wIDNewItem, lpNewItem);
  if (!item) return FALSE;
  MenuItem* old = ItemAt(*ref);
  HMENU hOldSub = old->IsPopup() ? old->hSub : 0;
  *old = *item;
  // Passing the popup the item already opens, for instance to change just its text, must not
  // destroy it. A different popup, or none, releases the old one.
  if (hOldSub != 0 && hOldSub != item->hSub) wpl::menu::FreeMenu(hOldSub);
  return TRUE;
}

// Sets the bits of `mask` on the item to those of wNew; the previous bits,
// or -1 when there is no such item.
BOOL SetItemBits(HMENU hMenu, WORD wId, WORD wFlags, WORD mask, WORD wNew) {
  // The callers pass one word both as search flags and as new bits; the mask keeps the search
  // flags out of the item.
  auto ref = FindItem(hMenu, wId, wFlags);
  if (!ref) return -1;
  MenuItem* item = ItemAt(*ref);
  WORD previous = item->flags & mask;
  // An item that is checked and grayed, given MF_DISABLED under the mask MF_GRAYED | MF_DISABLED,
  // ends up checked and disabled, and the call returns MF_GRAYED.
  item->flags = static_cast<WORD>((item->flags & ~mask) | (wNew & mask));
  return previous;
}

}  // namespace

HMENU CreateMenu(void) { return wpl::menu::NewMenu(); }

// Bars and popups are the same kind of menu here; what sets them apart is whether a window or an
// item refers to them.
HMENU CreatePopupMenu(void) { return wpl::menu::NewMenu(); }

BOOL DestroyMenu(HMENU hMenu) { return wpl::menu::FreeMenu(hMenu); }

BOOL AppendMenu(HMENU hMenu, WORD wFlags, WORD wIDNewItem, LPCSTR lpNewItem) {
  Menu* menu = MenuOf(hMenu);
  if (menu == nullptr) return FALSE;
  auto item = MakeItem(hMenu, wFlags, wIDNewItem, lpNewItem);
  if (!item) return FALSE;
  // From here on an appended popup goes with its item: DeleteMenu on the item destroys it too.
  menu->items.push_back(*item);
  return TRUE;
}

BOOL InsertMenu(HMENU hMenu, WORD nPosition, WORD wFlags, WORD wIDNewItem,
                LPCSTR lpNewItem) {
  Menu* menu = MenuOf(hMenu);
  if (menu == nullptr) return FALSE;
  // A position past the end (-1 among them) appends.
  if ((wFlags & MF_BYPOSITION) && nPosition >= menu->items.size()) {
    // MF_BYPOSITION has done its work and is dropped, since appending looks up no position.
    return AppendMenu(hMenu, wFlags & ~MF_BYPOSITION, wIDNewItem, lpNewItem);
  }
  // An id that is not found fails the call; only positions fall back to appending.
  auto ref = FindItem(hMenu, nPosition, wFlags);
  if (!ref) return FALSE;
  auto item = MakeItem(ref->hMenu, wFlags, wIDNewItem, lpNewItem);
  if (!item) return FALSE;
  // The new item goes in front of the one found, in that item's own menu.
  Menu* target = MenuOf(ref->hMenu);
  target->items.insert(target->items.begin() + static_cast<long>(ref->index),
                       *item);
  return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, WORD nPosition, WORD wFlags) {
  return TakeItem(hMenu, nPosition, wFlags, false);
}

// The one menu-editing call of Windows 2: the operation is a flag.
BOOL ChangeMenu(HMENU hMenu, WORD wIDChangeItem, LPCSTR lpNewItem,
                WORD wIDNewItem, WORD wFlags) {
  // The operations are tested in a fixed order, so MF_APPEND wins over the rest when several are
  // set, and insertion is what remains when none is. Each flag is removed before the call is
  // passed on: in the standard Windows headers MF_APPEND has the same value as MF_OWNERDRAW, which
  // MakeItem refuses.
  if (wFlags & MF_APPEND) {
    return AppendMenu(hMenu, wFlags & ~MF_APPEND, wIDNewItem, lpNewItem);
  }
  if (wFlags & MF_DELETE) {
    return TakeItem(hMenu, wIDChangeItem, wFlags & ~MF_DELETE, false);
  }
  if (wFlags & MF_CHANGE) {
    return ModifyItem(hMenu, wIDChangeItem, wFlags & ~MF_CHANGE, wIDNewItem,
                      lpNewItem);
  }
  if (wFlags & MF_REMOVE) {
    // Unlike MF_DELETE, this leaves the popup alive, and the caller has to attach it elsewhere or
    // destroy it.
    return TakeItem(hMenu, wIDChangeItem, wFlags & ~MF_REMOVE, true);
  }
  return InsertMenu(hMenu, wIDChangeItem, wFlags, wIDNewItem, lpNewItem);
}

BOOL CheckMenuItem(HMENU hMenu, WORD wIDCheckItem, WORD wCheck) {
  return SetItemBits(hMenu, wIDCheckItem, wCheck, MF_CHECKED, wCheck);
}

BOOL EnableMenuItem(HMENU hMenu, WORD wIDEnableItem, WORD wEnable) {
  // MF_ENABLED is zero in Windows, so passing it clears both bits.
  return SetItemBits(hMenu, wIDEnableItem, wEnable, MF_GRAYED | MF_DISABLED,
                     wEnable);
}

WORD GetMenuState(HMENU hMenu, WORD wId, WORD wFlags) {
  auto ref = FindItem(hMenu, wId, wFlags);
  if (!ref) return 0xFFFF;
  const MenuItem* item = ItemAt(*ref);
  if (!item->IsPopup()) return item->flags;
  // A popup's state carries its number of items in the high byte.
  const Menu* sub = MenuOf(item->hSub);
  size_t count = sub != nullptr ? sub->items.size() : 0;
  // The count is capped at 255 to fit its byte: 3 items and low flags of 0x01 give 0x0301.
  return static_cast<WORD>((count > 0xFF ? 0xFF : count) << 8 |
                           (item->flags & 0xFF));
}

int GetMenuString(HMENU hMenu, WORD wIDItem, LPSTR lpString, int nMaxCount,
                  WORD wFlag) {
  if (lpString == nullptr || nMaxCount <= 0) return 0;
  // Cleared before the search, so the caller reads an empty string when the item does not exist.
  lpString[0] = '\0';
  auto ref = FindItem(hMenu, wIDItem, wFlag);
  if (!ref) return 0;
  // The text is copied as stored, with its '&' marks and the tab before the key name.
  size_t n = wpl::user::CopyToBuffer(ItemAt(*ref)->text, lpString,
                                     static_cast<size_t>(nMaxCount));
  return static_cast<int>(n);
}

int GetMenuItemCount(HMENU hMenu) {
  const Menu* menu = MenuOf(hMenu);
  return menu == nullptr ? -1 : static_cast<int>(menu->items.size());
}

WORD GetMenuItemID(HMENU hMenu, int nPos) {
  const Menu* menu = MenuOf(hMenu);
  if (menu == nullptr || nPos < 0 ||
      static_cast<size_t>(nPos) >= menu->items.size()) {
    return 0xFFFF;
  }
  const MenuItem& item = menu->items[static_cast<size_t>(nPos)];
  // A popup has no command id and gives the same 0xFFFF as a bad position; GetSubMenu tells the
  // two apart.
  return item.IsPopup() ? 0xFFFF : item.id;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  const Menu* menu = MenuOf(hMenu);
  if (menu == nullptr || nPos < 0 ||
      static_cast<size_t>(nPos) >= menu->items.size()) {
    return 0;
  }
  const MenuItem& item = menu->items[static_cast<size_t>(nPos)];
  // Zero stands for a bad menu, a bad position and an item that opens no popup alike.
  return item.IsPopup() ? item.hSub : 0;
}
