/*
 * Carries requests from a test script to the owner window and the outcome back, through globals.
 * Open stores a request and posts WM_RUN; OwnerWndProc then runs the dialog or box inside that
 * message, so the call stays pending while the script works the controls. The dialog procedures
 * log to g_record, and g_settings is what the settings dialog loads at its start and stores on OK.
 * RunDesktop resets these and makes the owner, so Open is meant for use inside its script.
 */
#include "dialog_fixture.h"

#include <string>

#include "dialogs_test_ids.h"
#include "test_desktop.h"

namespace dialogs_test {

Record g_record;
Settings g_settings;
HWND g_hwndOwner = 0;

namespace {

constexpr unsigned WM_RUN = WM_USER + 100;
// WM_RUN carries no data of its own; the request waits here, and a later Open overwrites it.
Request g_request;

LONG OwnerWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  if (msg == WM_RUN) {
    // Copied because the script may call Open again while this dialog is up; the strings passed
    // below must last until the modal call returns.
    const Request r = g_request;
    if (r.kind == Request::Dialog) {
      g_record.result = DialogBox(1, r.name.c_str(), hwnd, r.proc);
    } else {
      // fNoOwner wins over a given hwndOwner, and with neither set the box belongs to this window.
      HWND hwndOwner = r.fNoOwner ? 0 : r.hwndOwner ? r.hwndOwner : hwnd;
      g_record.result =
          MessageBox(hwndOwner, r.name.c_str(),
                     r.caption.empty() ? nullptr : r.caption.c_str(), r.flags);
    }
    // Counted after the modal call, so a dialog that is still open is not included.
    ++g_record.nRuns;
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Commands from the buttons; the notifications of edit fields are left out.
void Note(WORD wParam, LONG lParam) {
  // lParam packs the control's handle in its low word and the notification code in its high word.
  HWND hwndCtl = static_cast<HWND>(LOWORD(lParam));
  char szClass[16] = "";
  // A command without a control leaves the class name empty and is therefore recorded as well.
  if (hwndCtl) GetClassName(hwndCtl, szClass, sizeof szClass);
  if (std::string(szClass) != "edit") {
    g_record.commands.push_back(Command{wParam, hwndCtl, HIWORD(lParam)});
  }
}

}  // namespace

BOOL RecordingDlgProc(HWND hDlg, unsigned msg, WORD wParam, LONG lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      ++g_record.nInit;
      g_record.hwndInitFocus = wParam;
      g_record.fOwnerEnabledInInit = IsWindowEnabled(g_hwndOwner);
      return TRUE;
    case WM_COMMAND:
      Note(wParam, lParam);
      // Ends with the id itself, so the result tells which button was chosen; other commands are
      // logged and leave the dialog open.
      if (wParam == IDOK || wParam == IDCANCEL || wParam == ID_DONE) {
        EndDialog(hDlg, wParam);
      }
      return TRUE;
  }
  return FALSE;
}

BOOL SettingsDlgProc(HWND hDlg, unsigned msg, WORD wParam, LONG lParam) {
  // Static because the choices must last from one message to the next. WM_INITDIALOG loads them
  // afresh, so a cancelled run leaves nothing behind for the next.
  static WORD idPort, idParity;
  switch (msg) {
    case WM_INITDIALOG:
      ++g_record.nInit;
      g_record.hwndInitFocus = wParam;
      g_record.fOwnerEnabledInInit = IsWindowEnabled(g_hwndOwner);
      idPort = g_settings.idPort;
      idParity = g_settings.idParity;
      // CheckRadioButton checks one button and clears the others between the two ids, so port and
      // parity are handled as separate ranges.
      CheckRadioButton(hDlg, ID_COM1, ID_COM2, idPort);
      CheckRadioButton(hDlg, ID_EVEN7, ID_NONE8, idParity);
      SetDlgItemText(hDlg, ID_SPEED, g_settings.speed.c_str());
      return TRUE;
    case WM_COMMAND: {
      Note(wParam, lParam);
      switch (wParam) {
        case ID_COM1:
        case ID_COM2:
          idPort = wParam;
          CheckRadioButton(hDlg, ID_COM1, ID_COM2, idPort);
          return TRUE;
        case ID_EVEN7:
        case ID_NONE8:
          idParity = wParam;
          CheckRadioButton(hDlg, ID_EVEN7, ID_NONE8, idParity);
          return TRUE;
        case IDOK: {
          // Five characters and the terminator; longer text is cut.
          char sz[6];
          GetDlgItemText(hDlg, ID_SPEED, sz, sizeof sz);
          g_settings.speed = sz;
          g_settings.idPort = idPort;
          g_settings.idParity = idParity;
          EndDialog(hDlg, 1);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(hDlg, 0);
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

wpl::headless::Result RunDesktop(const wpl::headless::Script& script,
                                 bool fShowOwner) {
  // Reset before the run and not after it, so a test can still read the record once RunDesktop has
  // returned.
  g_record = Record{};
  g_settings = Settings{};
  g_hwndOwner = 0;
  return zovtest::RunWithLinkedResources([&](wpl::headless::Driver& d) {
    zovtest::RegisterTestClass("Owner", OwnerWndProc);
    g_hwndOwner = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW, 40, 30,
                               600, 400, 0, 0, 1, nullptr);
    if (fShowOwner) ShowWindow(g_hwndOwner, SW_SHOWNORMAL);
    d.Settle();
    script(d);
    // Closing the owner ends the program; a dialog left open goes with it.
    if (IsWindow(g_hwndOwner)) DestroyWindow(g_hwndOwner);
    // Lets the owner's WM_DESTROY and the quit message it posts be handled before the script ends.
    d.Settle();
  });
}

Request DialogRequest(const char* name, DLGPROC proc) {
  Request r;
  r.name = name;
  r.proc = proc;
  return r;
}

Request BoxRequest(const char* text, const char* caption, WORD flags) {
  Request r;
  r.kind = Request::Box;
  r.name = text;
  // A std::string cannot hold NULL, so a missing caption is kept as "" and OwnerWndProc turns it
  // back into NULL; an empty caption therefore reaches MessageBox as NULL too.
  r.caption = caption ? caption : "";
  r.flags = flags;
  return r;
}

void Open(wpl::headless::Driver& d, const Request& request) {
  g_request = request;
  // Posted, not sent: a sent WM_RUN would not return until the dialog closed, and the script could
  // never drive it.
  PostMessage(g_hwndOwner, WM_RUN, 0, 0);
  d.Settle();
}

HWND FindDialog(wpl::headless::Driver& d, const char* caption) {
  // "#32770" is the window class of dialogs and message boxes alike.
  return d.FindWindow("#32770", caption);
}

void ClickCentre(wpl::headless::Driver& d, HWND hwnd) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  d.Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

int FocusId() {
  HWND hwnd = GetFocus();
  return hwnd ? GetDlgCtrlID(hwnd) : -2;
}

}  // namespace dialogs_test
