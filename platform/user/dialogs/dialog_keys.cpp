// The dialog manager's keyboard interface: Tab and the arrows move the focus,
// Enter and Esc choose the default and the Cancel button, a letter chooses
// the control it marks; and the default button's border follows the focus.
#include "user/controls/button.h"
#include "user/core/mnemonic.h"
#include "user/dialogs/dialog_manager.h"

namespace wpl::dlg {
namespace {

bool IsPushButton(WORD code) {
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool IsStatic(WORD code) { return (code & DLGC_STATIC) != 0; }

bool Available(HWND hwnd) {
  return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// The arrows: the next control of the group that is not a label.  A radio
// button reached so is chosen, as a click would choose it.
void MoveInGroup(HWND hDlg, HWND hwndFrom, bool fPrevious) {
  HWND hwnd = hwndFrom;
  const size_t nControls = ControlsOf(hDlg).size();
  for (size_t k = 0; k < nControls; ++k) {
    hwnd = GetNextDlgGroupItem(hDlg, hwnd, fPrevious);
    if (!hwnd || hwnd == hwndFrom) return;
    WORD code = DlgCodeOf(hwnd);
    if (IsStatic(code)) continue;
    SetDialogFocus(hwnd);
    if ((code & DLGC_RADIOBUTTON) && !SendMessage(hwnd, BM_GETCHECK, 0, 0)) {
      button::Click(hwnd);
    }
    return;
  }
}

// Enter: the focused push button, else the default button (IDOK when the
// dialog names none).
void PressDefault(HWND hDlg, HWND hwndFocus) {
  HWND hwndButton = 0;
  WORD id = IDOK;
  if (hwndFocus && IsChild(hDlg, hwndFocus) &&
      IsPushButton(DlgCodeOf(hwndFocus))) {
    hwndButton = hwndFocus;
    id = static_cast<WORD>(GetDlgCtrlID(hwndFocus));
  } else {
    LONG def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == kHasDefId) id = LOWORD(def);
    hwndButton = GetDlgItem(hDlg, id);
  }
  if (hwndButton && !IsWindowEnabled(hwndButton)) {
    MessageBeep(0);
    return;
  }
  SendMessage(hDlg, WM_COMMAND, id, MAKELONG(hwndButton, BN_CLICKED));
}

// A letter: the next control after the focus whose text marks it.  A label
// hands the focus on to the control after it; a button is clicked (a push
// button keeps the focus where it is).
bool ChooseMnemonic(HWND hDlg, HWND hwndFocus, char ch) {
  std::vector<HWND> controls = ControlsOf(hDlg);
  const int n = static_cast<int>(controls.size());
  int from = -1;
  for (int i = 0; i < n; ++i) {
    if (controls[i] == hwndFocus || IsChild(controls[i], hwndFocus)) from = i;
  }
  for (int k = 1; k <= n; ++k) {
    HWND hwnd = controls[(from + k + n) % n];
    WORD code = DlgCodeOf(hwnd);
    if (!Available(hwnd) || (code & (DLGC_WANTCHARS | DLGC_HASSETSEL))) {
      continue;
    }
    if (IsStatic(code) && (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX) &&
        user::ClassNameOf(hwnd) == "static") {
      continue;
    }
    if (!user::MnemonicMatches(user::MnemonicOf(user::WindowTextOf(hwnd)),
                               ch)) {
      continue;
    }
    if (IsStatic(code)) {
      int i = (from + k + n) % n;
      for (int j = 1; j < n; ++j) {
        HWND hwndNext = controls[(i + j) % n];
        if (Available(hwndNext) && !IsStatic(DlgCodeOf(hwndNext))) {
          SetDialogFocus(hwndNext);
          break;
        }
      }
    } else if (IsPushButton(code)) {
      button::Click(hwnd);
    } else {
      SetDialogFocus(hwnd);
      if (code & DLGC_BUTTON) button::Click(hwnd);
    }
    return true;
  }
  return false;
}

// Handles a keyboard message the dialog manager takes; false for one that
// goes to its window as usual.
bool HandleKey(HWND hDlg, MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_CHAR &&
      pMsg->message != WM_SYSCHAR) {
    return false;
  }
  HWND hwndFocus = GetFocus();
  if (hwndFocus && hwndFocus != hDlg && !IsChild(hDlg, hwndFocus)) {
    hwndFocus = 0;
  }
  WORD code = hwndFocus ? static_cast<WORD>(SendMessage(
                              hwndFocus, WM_GETDLGCODE, 0, MAKEFARPTR(pMsg)))
                        : 0;
  if (code & DLGC_WANTALLKEYS) return false;
  switch (pMsg->message) {
    case WM_KEYDOWN:
      switch (pMsg->wParam) {
        case VK_TAB: {
          if (code & DLGC_WANTTAB) return false;
          HWND hwnd = GetNextDlgTabItem(hDlg, hwndFocus == hDlg ? 0 : hwndFocus,
                                        GetKeyState(VK_SHIFT) < 0);
          if (hwnd) SetDialogFocus(hwnd);
          return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) return false;
          if (hwndFocus && hwndFocus != hDlg) {
            MoveInGroup(hDlg, hwndFocus,
                        pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP);
          }
          return true;
        case VK_RETURN:
          PressDefault(hDlg, hwndFocus);
          return true;
        case VK_ESCAPE:
          SendCancel(hDlg);
          return true;
      }
      return false;
    case WM_CHAR:
      if (code & DLGC_WANTCHARS) return false;
      if (static_cast<BYTE>(pMsg->wParam) < ' ') return false;
      return ChooseMnemonic(hDlg, hwndFocus, static_cast<char>(pMsg->wParam));
    case WM_SYSCHAR:
      return ChooseMnemonic(hDlg, hwndFocus, static_cast<char>(pMsg->wParam));
  }
  return false;
}

}  // namespace

void SendCancel(HWND hDlg) {
  HWND hwndCancel = GetDlgItem(hDlg, IDCANCEL);
  if (hwndCancel && !IsWindowEnabled(hwndCancel)) {
    MessageBeep(0);
    return;
  }
  SendMessage(hDlg, WM_COMMAND, IDCANCEL, MAKELONG(hwndCancel, BN_CLICKED));
}

void SetDialogFocus(HWND hCtl) {
  if (DlgCodeOf(hCtl) & DLGC_HASSETSEL) {
    SendMessage(hCtl, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
  }
  SetFocus(hCtl);
}

void TrackDefaultButton(HWND hDlg) {
  DialogData* pData = DialogDataOf(hDlg);
  if (!pData) return;
  HWND hwndFocus = GetFocus();
  if (hwndFocus == pData->hwndLastFocus) return;
  pData->hwndLastFocus = hwndFocus;

  HWND hwndDefault = 0;
  if (hwndFocus && IsChild(hDlg, hwndFocus) &&
      IsPushButton(DlgCodeOf(hwndFocus))) {
    hwndDefault = hwndFocus;
  } else {
    LONG def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == kHasDefId) hwndDefault = GetDlgItem(hDlg, LOWORD(def));
  }
  for (HWND hwnd : ControlsOf(hDlg)) {
    WORD code = DlgCodeOf(hwnd);
    if ((code & DLGC_UNDEFPUSHBUTTON) && hwnd == hwndDefault) {
      SendMessage(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else if ((code & DLGC_DEFPUSHBUTTON) && hwnd != hwndDefault) {
      SendMessage(hwnd, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
  }
}

}  // namespace wpl::dlg

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg) {
  using namespace wpl::dlg;
  if (!lpMsg || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  if (!HandleKey(hDlg, lpMsg)) {
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
  }
  if (IsWindow(hDlg)) TrackDefaultButton(hDlg);
  return TRUE;
}
