/*
 * Runs the port settings dialog. Opening it loads the current settings into the controls and the
 * pending ids, clicks change only the pending ids, and OK stores them, builds the settings string
 * and applies it to the port. Cancel just closes, and the next opening overwrites the pending ids.
 */
#include "comm/commdlg.h"

#include "app/zov1ids.h"
#include "comm/commsettings.h"

// The dialog works on copies; the settings change only on OK.
static WORD idPendingPort;
static WORD idPendingParity;

static void ApplyDialogSettings(HWND hDlg) {
  // The speed has no pending copy; it stays in the edit control until now. COM2, even parity and
  // "1200" become "COM2:1200,e,7".
  GetDlgItemText(hDlg, IDD_SPEED, szSpeed, cchSpeed);
  idPortButton = idPendingPort;
  idParityButton = idPendingParity;
  FormatCommSettings(idPortButton, idParityButton, szSpeed, szCommSettings);
  ApplyCommSettings(szCommSettings);
}

BOOL ZOV1COMMDLG(HWND hDlg, unsigned message, WORD wParam, LONG) {
  switch (message) {
    case WM_INITDIALOG:
      idPendingPort = idPortButton;
      idPendingParity = idParityButton;
      CheckRadioButton(hDlg, IDD_COM1, IDD_COM2, idPortButton);
      CheckRadioButton(hDlg, IDD_EVEN7, IDD_NONE8, idParityButton);
      SetDlgItemText(hDlg, IDD_SPEED, szSpeed);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDD_COM1:
        case IDD_COM2:
          idPendingPort = wParam;
          CheckRadioButton(hDlg, IDD_COM1, IDD_COM2, wParam);
          return TRUE;
        case IDD_EVEN7:
        case IDD_NONE8:
          idPendingParity = wParam;
          CheckRadioButton(hDlg, IDD_EVEN7, IDD_NONE8, wParam);
          return TRUE;
        case IDOK:
          ApplyDialogSettings(hDlg);
          EndDialog(hDlg, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(hDlg, 0);
          return TRUE;
      }
      break;
  }
  return FALSE;
}
