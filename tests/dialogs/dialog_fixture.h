// A program for the dialog tests: an owner window that runs dialogs and
// message boxes when the script asks, and dialog procedures that record what
// they were told.
#pragma once

#include <string>
#include <vector>

#include "windows.h"
#include "wpl/headless.h"

namespace dialogs_test {

// One WM_COMMAND as a dialog procedure got it.
struct Command {
  WORD id;
  HWND hwndCtl;
  WORD code;
  bool operator==(const Command&) const = default;
};

struct Record {
  // Commands from the buttons; the notifications of edit fields are left
  // out.
  std::vector<Command> commands;
  int nInit = 0;
  HWND hwndInitFocus = 0;  // WM_INITDIALOG's wParam
  bool fOwnerEnabledInInit = false;
  int result = -99;  // the last DialogBox or MessageBox result
  int nRuns = 0;     // dialogs and boxes that returned
};
extern Record g_record;

// The port settings the settings dialog edits.
struct Settings {
  WORD idPort = 300;
  WORD idParity = 302;
  std::string speed = "2400";
};
extern Settings g_settings;

// Records commands; ends with the command id for IDOK, IDCANCEL and
// ID_DONE.
BOOL RecordingDlgProc(HWND hDlg, unsigned msg, WORD wParam, LONG lParam);
// The settings dialog's procedure: checks the radio buttons itself.
BOOL SettingsDlgProc(HWND hDlg, unsigned msg, WORD wParam, LONG lParam);

// What the owner runs next.
struct Request {
  enum Kind { Dialog, Box } kind = Dialog;
  std::string name;  // template name or box text
  DLGPROC proc = nullptr;
  std::string caption;
  WORD flags = 0;
  HWND hwndOwner = 0;  // for a box: 0 means the owner window
  bool fNoOwner = false;
};

Request DialogRequest(const char* name, DLGPROC proc);
Request BoxRequest(const char* text, const char* caption, WORD flags);

// The owner window, made by RunDesktop.
extern HWND g_hwndOwner;

// Runs script on the headless desktop with the test resources, after making
// and showing the owner window.
wpl::headless::Result RunDesktop(const wpl::headless::Script& script,
                                 bool fShowOwner = true);

// Has the owner run the request and lets the program run until it waits,
// normally inside the new dialog's loop.
void Open(wpl::headless::Driver& d, const Request& request);

// The top-level dialog or box with this caption, 0 when none is open.
HWND FindDialog(wpl::headless::Driver& d, const char* caption);

// A click in the middle of a window.
void ClickCentre(wpl::headless::Driver& d, HWND hwnd);

// The id of the window that has the focus, -2 when none.
int FocusId();

}  // namespace dialogs_test
