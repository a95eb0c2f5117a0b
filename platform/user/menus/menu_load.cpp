// LoadMenu: a menu built from a MENU resource of the program.
#include <string>

#include "res/resources.h"
#include "report/report.h"
#include "user/menus/menu_table.h"
#include "user/menus/menu_template.h"
#include "windows.h"

namespace {

HMENU Build(const std::vector<wpl::menu::TemplateItem>& items) {
  HMENU hMenu = wpl::menu::NewMenu();
  wpl::menu::Menu* menu = wpl::menu::MenuOf(hMenu);
  if (menu == nullptr) return 0;
  for (const wpl::menu::TemplateItem& t : items) {
    wpl::menu::MenuItem item;
    item.flags = t.flags & wpl::menu::kItemFlags;
    item.id = t.id;
    item.text = t.text;
    if (t.IsPopup()) {
      item.hSub = Build(t.children);
      if (item.hSub == 0) {
        wpl::menu::FreeMenu(hMenu);
        return 0;
      }
    }
    menu->items.push_back(std::move(item));
  }
  return hMenu;
}

}  // namespace

// Every desktop runs one program, so its instance names the only resources.
HMENU LoadMenu(HANDLE /*hInstance*/, LPCSTR lpMenuName) {
  auto data = wpl::res::Find(RT_MENU, lpMenuName);
  if (!data) return 0;
  std::vector<wpl::menu::TemplateItem> items;
  std::string error;
  if (!wpl::menu::ParseMenuTemplate(*data, &items, &error)) {
    wpl::Report("menu %s is refused: %s",
                wpl::res::NameForMessages(lpMenuName).c_str(), error.c_str());
    return 0;
  }
  return Build(items);
}
