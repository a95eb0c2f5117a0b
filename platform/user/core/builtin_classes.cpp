#include "user/core/builtin_classes.h"

#include "user/controls/button.h"
#include "user/controls/edit.h"
#include "user/controls/static.h"
#include "user/dialogs/dialog_manager.h"
#include "user/menus/menu_popup.h"
#include "windows.h"

namespace wpl::user {

namespace {

struct BuiltinClass {
  LPCSTR lpszName;
  WORD style;
  WNDPROC pfnWndProc;
  LPCSTR lpszCursor;  // a standard cursor, or none
  int nBackground;    // a system colour + 1, or 0 for none
};

// The controls are global classes, so every instance of a program finds
// them; a popup menu saves what it covers.
const BuiltinClass kBuiltinClasses[] = {
    {dlg::kDialogClass, CS_GLOBALCLASS, dlg::DialogWndProc, IDC_ARROW,
     COLOR_WINDOW + 1},
    {menu::kPopupClass, CS_SAVEBITS, menu::PopupWndProc, nullptr, 0},
    {"button", CS_GLOBALCLASS, button::ButtonWndProc, IDC_ARROW, 0},
    {"static", CS_GLOBALCLASS, stat::StaticWndProc, IDC_ARROW, 0},
    {"edit", CS_GLOBALCLASS, edit::EditWndProc, IDC_IBEAM, 0},
};

}  // namespace

void RegisterBuiltinClasses() {
  for (const BuiltinClass& c : kBuiltinClasses) {
    WNDCLASS wc{};
    wc.style = c.style;
    wc.lpfnWndProc = c.pfnWndProc;
    wc.hCursor = c.lpszCursor ? LoadCursor(0, c.lpszCursor) : 0;
    wc.hbrBackground = static_cast<HBRUSH>(c.nBackground);
    wc.lpszClassName = c.lpszName;
    RegisterClass(&wc);
  }
}

}  // namespace wpl::user
