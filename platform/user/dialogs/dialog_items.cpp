// The functions a dialog procedure uses on its controls, and the dialog
// manager's view of the controls they share.
#include <algorithm>
#include <string>

#include "gdi/gdi_internal.h"
#include "user/dialogs/dialog_int.h"
#include "user/dialogs/dialog_manager.h"

namespace wpl::dlg {

// The style is tested before each step up, because GetParent of a pop-up gives its owner; the
// climb ends at the first window without WS_CHILD, or at 0.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

// Merges the recorded template order with the live children: with A, B, C recorded, B destroyed
// and D created later, the result is A, C, D. A window without dialog data just gives its
// children, and a dead one an empty list.
std::vector<HWND> ControlsOf(HWND hDlg) {
  if (!IsWindow(hDlg)) return {};
  std::vector<HWND> children = user::ChildrenOf(hDlg);
  DialogData* pData = DialogDataOf(hDlg);
  if (!pData) return children;
  std::vector<HWND> controls;
  // Only handles that are still children pass, which drops destroyed controls and the 0 entries
  // CreateDialogWindow has not filled yet.
  for (HWND hwnd : pData->controls) {
    if (std::find(children.begin(), children.end(), hwnd) != children.end()) {
      controls.push_back(hwnd);
    }
  }
  for (HWND hwnd : children) {
    if (std::find(controls.begin(), controls.end(), hwnd) == controls.end()) {
      controls.push_back(hwnd);
    }
  }
  return controls;
}

// Item i describes controls[i], so an index found by the navigation functions leads straight back
// to its window.
std::vector<NavItem> NavItemsOf(const std::vector<HWND>& controls) {
  std::vector<NavItem> items;
  items.reserve(controls.size());
  for (HWND hwnd : controls) {
    LONG style = GetWindowLong(hwnd, GWL_STYLE);
    items.push_back(NavItem{(style & WS_TABSTOP) != 0, (style & WS_GROUP) != 0,
                            IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)});
  }
  return items;
}

// Passes no message in lParam, so the control answers in general; HandleKey sends its own query to
// ask about one key.
WORD DlgCodeOf(HWND hCtl) {
  return static_cast<WORD>(SendMessage(hCtl, WM_GETDLGCODE, 0, 0));
}

BaseUnits SystemBaseUnits() {
  const gdi::FontMetrics& font = gdi::SystemFontMetrics();
  return BaseUnitsFromFont(52 * font.cxCell, font.cyCell);
}

namespace {

int IndexOf(const std::vector<HWND>& controls, HWND hwnd) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] == hwnd) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace
}  // namespace wpl::dlg

using namespace wpl::dlg;

// Ids compare as 16 bits, so -1 finds a control with id 0xFFFF. When ids repeat, the first in
// keyboard order wins.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  for (HWND hwnd : ControlsOf(hDlg)) {
    if (wpl::user::ControlIdOf(hwnd) == static_cast<WORD>(nIDDlgItem)) {
      return hwnd;
    }
  }
  return 0;
}

// The id as a 16-bit int, so that the -1 of a label reads as -1.
int GetDlgCtrlID(HWND hWnd) {
  return IsWindow(hWnd) ? static_cast<short>(wpl::user::ControlIdOf(hWnd)) : 0;
}

void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  if (HWND hwnd = GetDlgItem(hDlg, nIDDlgItem)) SetWindowText(hwnd, lpString);
}

int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount) {
  HWND hwnd = GetDlgItem(hDlg, nIDDlgItem);
  if (hwnd) return GetWindowText(hwnd, lpString, nMaxCount);
  // A missing control leaves an empty string, not the buffer's old content.
  if (lpString && nMaxCount > 0) lpString[0] = '\0';
  return 0;
}

void SetDlgItemInt(HWND hDlg, int nIDDlgItem, WORD wValue, BOOL bSigned) {
  SetDlgItemText(hDlg, nIDDlgItem, FormatDlgInt(wValue, bSigned).c_str());
}

// Returns 0 both for a real 0 and for a failure, be it a missing control, text that is no number
// or a value out of range; lpTranslated tells them apart.
WORD GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated,
                   BOOL bSigned) {
  HWND hwnd = GetDlgItem(hDlg, nIDDlgItem);
  WORD value = 0;
  bool ok = false;
  if (hwnd) {
    std::string text(GetWindowTextLength(hwnd) + 1, '\0');
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    ok = ParseDlgInt(text.c_str(), bSigned, &value);
  }
  if (lpTranslated) *lpTranslated = ok;
  return ok ? value : 0;
}

LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, unsigned wMsg, WORD wParam,
                        LONG lParam) {
  HWND hwnd = GetDlgItem(hDlg, nIDDlgItem);
  return hwnd ? SendMessage(hwnd, wMsg, wParam, lParam) : 0;
}

void CheckDlgButton(HWND hDlg, int nIDButton, WORD wCheck) {
  SendDlgItemMessage(hDlg, nIDButton, BM_SETCHECK, wCheck, 0);
}

WORD IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return static_cast<WORD>(
      SendDlgItemMessage(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

// Every control with an id in the range is told, whatever its class, as
// Windows does; a control that is no button ignores BM_SETCHECK.
void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton,
                      int nIDCheckButton) {
  for (HWND hwnd : ControlsOf(hDlg)) {
    int id = GetDlgCtrlID(hwnd);
    if (id >= nIDFirstButton && id <= nIDLastButton) {
      SendMessage(hwnd, BM_SETCHECK, id == nIDCheckButton, 0);
    }
  }
}

// A control that is not in the list, or 0, has index -1, so the search starts at the first or last
// tab stop. Without an available tab stop hCtl comes back.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> controls = ControlsOf(hDlg);
  int i = NextTabItem(NavItemsOf(controls), IndexOf(controls, hCtl), bPrevious);
  return i >= 0 ? controls[i] : hCtl;
}

// Unlike with Tab, index -1 finds nothing here, as there is no group to move in, and hCtl comes
// back.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> controls = ControlsOf(hDlg);
  int i =
      NextGroupItem(NavItemsOf(controls), IndexOf(controls, hCtl), bPrevious);
  return i >= 0 ? controls[i] : hCtl;
}

// The window is ignored: the units come from the system font whatever the dialog.
void MapDialogRect(HWND, LPRECT lpRect) {
  if (lpRect) *lpRect = MapDialogUnits(*lpRect, SystemBaseUnits());
}
