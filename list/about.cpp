/*
 * Dialog procedure that ends its box with 1 on OK, ignoring other commands.
 */
#include "list/confwnd.h"

BOOL ABOUT(HWND hDlg, unsigned message, WORD wParam, LONG) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        EndDialog(hDlg, 1);
        return TRUE;
      }
      break;
  }
  return FALSE;
}
