// The modal loop of DialogBox and MessageBox, and EndDialog.
#include "user/dialogs/dialog_manager.h"

namespace wpl::dlg {
namespace {

void EnableOwnerAgain(ModalState& state) {
  if (state.fOwnerDisabled && IsWindow(state.hwndOwner)) {
    EnableWindow(state.hwndOwner, TRUE);
  }
  state.fOwnerDisabled = false;
}

}  // namespace

int RunModalDialog(HANDLE hInstance, const DialogLayout& layout, HWND hwndOwner,
                   DLGPROC proc, LONG lInitParam) {
  HWND hDlg = CreateDialogWindow(hInstance, layout, hwndOwner, proc);
  if (!hDlg) return -1;
  DialogData* pData = DialogDataOf(hDlg);
  ModalState state;
  state.hwndOwner = hwndOwner;
  pData->pModal = &state;

  // The dialog shows before WM_INITDIALOG, so that the procedure can give
  // the focus to a control; nothing reaches the screen before the loop
  // waits.  An owner that was already disabled (by an outer dialog) stays
  // so afterwards: only the loop that disabled it enables it again.
  if (hwndOwner && IsWindowEnabled(hwndOwner)) {
    EnableWindow(hwndOwner, FALSE);
    state.fOwnerDisabled = true;
  }
  ShowWindow(hDlg, SW_SHOWNORMAL);
  HWND hwndFirst = GetNextDlgTabItem(hDlg, 0, FALSE);
  if (SendMessage(hDlg, WM_INITDIALOG, hwndFirst, lInitParam) && hwndFirst &&
      IsWindow(hwndFirst)) {
    SetDialogFocus(hwndFirst);
  }

  bool fQuit = false;
  int nQuitCode = 0;
  if (!state.fEnded && IsWindow(hDlg) && DialogDataOf(hDlg) == pData) {
    SaveFocus(hDlg, *pData);
    UpdateWindow(hDlg);
    TrackDefaultButton(hDlg);
    MSG msg;
    while (!state.fEnded && IsWindow(hDlg) && DialogDataOf(hDlg) == pData) {
      if (!GetMessage(&msg, 0, 0, 0)) {
        fQuit = true;
        nQuitCode = static_cast<short>(msg.wParam);
        break;
      }
      if (!IsDialogMessage(hDlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }

  EnableOwnerAgain(state);
  if (IsWindow(hDlg) && DialogDataOf(hDlg) == pData) {
    pData->pModal = nullptr;
    DestroyWindow(hDlg);
  }
  if (hwndOwner && IsWindow(hwndOwner) && IsWindowVisible(hwndOwner) &&
      IsWindowEnabled(hwndOwner) && GetActiveWindow() != hwndOwner) {
    SetActiveWindow(hwndOwner);
  }
  if (fQuit) PostQuitMessage(nQuitCode);
  return state.result;
}

}  // namespace wpl::dlg

// Only marks the end: the loop destroys the dialog when it sees the mark.
// The owner is enabled before the dialog hides, so that the activation goes
// back to it.
void EndDialog(HWND hDlg, int nResult) {
  using namespace wpl::dlg;
  DialogData* pData = DialogDataOf(hDlg);
  if (!pData || !pData->pModal) return;
  ModalState& state = *pData->pModal;
  if (state.fEnded) return;
  state.fEnded = true;
  state.result = nResult;
  EnableOwnerAgain(state);
  ShowWindow(hDlg, SW_HIDE);
  // Wakes a loop that waits for input, should EndDialog come from outside it.
  PostMessage(hDlg, WM_NULL, 0, 0);
}
