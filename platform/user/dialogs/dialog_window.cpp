// The dialog window: its procedure calls the dialog procedure and does the
// dialog manager's defaults for what that leaves (DefDlgProc).
#include "user/dialogs/dialog_manager.h"

namespace wpl::dlg {

void SaveFocus(HWND hDlg, DialogData& data) {
  HWND hwndFocus = GetFocus();
  if (hwndFocus && IsChild(hDlg, hwndFocus)) data.hwndFocusSave = hwndFocus;
}

namespace {

// Gives the focus back to the control that had it, or to the first tab
// stop; the dialog keeps it when it has no control that can take it.
void RestoreFocus(HWND hDlg, DialogData& data) {
  HWND hwnd = data.hwndFocusSave;
  if (!hwnd || !IsWindow(hwnd) || !IsChild(hDlg, hwnd) ||
      !IsWindowEnabled(hwnd) || !IsWindowVisible(hwnd)) {
    hwnd = GetNextDlgTabItem(hDlg, 0, FALSE);
  }
  if (hwnd && GetFocus() != hwnd) SetFocus(hwnd);
}

LONG Defaults(HWND hDlg, DialogData& data, unsigned msg, WORD wParam,
              LONG lParam) {
  switch (msg) {
    case WM_ACTIVATE:
      if (wParam == WA_INACTIVE) {
        SaveFocus(hDlg, data);
      } else {
        RestoreFocus(hDlg, data);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(hDlg, data);
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(hDlg, data);
      break;
    case WM_CLOSE:
      SendCancel(hDlg);
      return 0;
    case WM_DESTROY:
      // A dialog destroyed under its modal loop ends the loop.
      if (data.pModal) data.pModal->fEnded = true;
      break;
    case DM_GETDEFID:
      return data.fHasDefId ? MAKELONG(data.defId, kHasDefId) : 0;
    case DM_SETDEFID:
      data.defId = wParam;
      data.fHasDefId = true;
      data.hwndLastFocus = 0;
      TrackDefaultButton(hDlg);
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND hwndNext = LOWORD(lParam)
                          ? static_cast<HWND>(wParam)
                          : GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0);
      if (hwndNext && IsChild(hDlg, hwndNext)) SetDialogFocus(hwndNext);
      return 0;
    }
  }
  return DefWindowProc(hDlg, msg, wParam, lParam);
}

// Calls the dialog procedure; true when it handled the message.
bool CallDialogProc(HWND hDlg, DialogData& data, unsigned msg, WORD wParam,
                    LONG lParam, LONG* pResult) {
  if (!data.proc) return false;
  data.inProc.push_back(msg);
  BOOL f = data.proc(hDlg, msg, wParam, lParam);
  // The procedure may have destroyed the dialog and with it this state.
  if (DialogDataOf(hDlg) == &data) data.inProc.pop_back();
  *pResult = f;
  return f != FALSE;
}

// Hands a message to the dialog procedure and, when it leaves it, to the
// defaults.  fMayComeFromProc: the call may come from the procedure itself for
// the message it is handling, which must not reach it again.
LONG Dispatch(HWND hDlg, unsigned msg, WORD wParam, LONG lParam,
              bool fMayComeFromProc) {
  DialogData* pData = DialogDataOf(hDlg);
  if (!pData) return DefWindowProc(hDlg, msg, wParam, lParam);
  const bool fFromOwnProc =
      fMayComeFromProc && !pData->inProc.empty() && pData->inProc.back() == msg;
  LONG result = 0;
  if (!fFromOwnProc &&
      CallDialogProc(hDlg, *pData, msg, wParam, lParam, &result)) {
    return result;
  }
  pData = DialogDataOf(hDlg);
  if (!pData) return DefWindowProc(hDlg, msg, wParam, lParam);
  return Defaults(hDlg, *pData, msg, wParam, lParam);
}

}  // namespace

LONG DialogWndProc(HWND hDlg, unsigned msg, WORD wParam, LONG lParam) {
  return Dispatch(hDlg, msg, wParam, lParam, false);
}

DialogData* DialogDataOf(HWND hwnd) {
  return dynamic_cast<DialogData*>(user::GetControlData(hwnd));
}

}  // namespace wpl::dlg

LONG DefDlgProc(HWND hDlg, unsigned wMsg, WORD wParam, LONG lParam) {
  return wpl::dlg::Dispatch(hDlg, wMsg, wParam, lParam, true);
}
