// DialogBox: a modal dialog from a DIALOG template of the program's
// resources.
#include <string>

#include "res/resources.h"
#include "report/report.h"
#include "user/dialogs/dialog_manager.h"
#include "user/dialogs/dialog_template.h"

namespace wpl::dlg {
namespace {

// For a string the pointer leads into name itself, so it is good only as long as name lives
// unchanged.
LPCSTR ResourceName(const NameOrOrdinal& name) {
  return name.fOrdinal ? MAKEINTRESOURCE(name.ordinal) : name.name.c_str();
}

// The template in pixels: the dialog's client area at its position from the
// owner's client area (from the screen with DS_ABSALIGN or without owner).
DialogLayout LayoutOf(HANDLE hInstance, const DialogTemplate& t,
                      HWND hwndParent) {
  const BaseUnits units = SystemBaseUnits();
  DialogLayout layout;
  layout.style = t.style;
  layout.caption = t.caption;
  // A class given by number becomes "#" and the number, as item texts do. An empty one leaves the
  // layout's className as it was.
  if (!t.className.Empty()) {
    layout.className = t.className.fOrdinal
                           ? "#" + std::to_string(t.className.ordinal)
                           : t.className.name;
  }
  if (!t.menu.Empty()) layout.hMenu = LoadMenu(hInstance, ResourceName(t.menu));
  layout.rcClient = DialogItemRect(t.x, t.y, t.cx, t.cy, units);
  if (hwndParent && !(t.style & DS_ABSALIGN)) {
    POINT origin{0, 0};
    // The screen position of the owner's client corner is the shift: with the corner at 200, 100,
    // a rectangle starting at 30, 20 moves to 230, 120.
    ClientToScreen(hwndParent, &origin);
    OffsetRect(&layout.rcClient, origin.x, origin.y);
  }
  for (const ItemTemplate& item : t.items) {
    ControlLayout c;
    c.style = item.style;
    c.className = item.className;
    c.text = item.text;
    // Not shifted by the owner's origin as rcClient is: a control's place counts from the dialog,
    // not from the screen.
    c.rc = DialogItemRect(item.x, item.y, item.cx, item.cy, units);
    c.id = item.id;
    layout.controls.push_back(std::move(c));
  }
  return layout;
}

}  // namespace
}  // namespace wpl::dlg

// Finds the template, parses it, turns it into pixels and runs the dialog. A template that is
// missing or does not parse is reported and answers -1, before any menu is loaded.
int DialogBox(HANDLE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
              FARPROC lpDialogFunc) {
  using namespace wpl::dlg;
  auto data = wpl::res::Find(RT_DIALOG, lpTemplateName);
  if (!data) {
    wpl::Report("the program has no dialog %s",
                wpl::res::NameForMessages(lpTemplateName).c_str());
    return -1;
  }
  DialogTemplate t;
  std::string error;
  if (!ParseDialogTemplate(*data, &t, &error)) {
    wpl::Report("dialog %s is refused: %s",
                wpl::res::NameForMessages(lpTemplateName).c_str(),
                error.c_str());
    return -1;
  }
  // The layout is placed from hWndParent itself, which may be a child window, while the owner
  // passed on is the top-level window found from it.
  return RunModalDialog(hInstance, LayoutOf(hInstance, t, hWndParent),
                        TopLevelOf(hWndParent), lpDialogFunc, 0);
}
