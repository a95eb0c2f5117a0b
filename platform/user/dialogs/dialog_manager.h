// The dialog manager's own view of a dialog: the state it keeps for each
// dialog window and the helpers its parts share (creation, the modal loop,
// DefDlgProc, the keyboard interface, the control functions).
#pragma once

#include <string>
#include <vector>

#include "user/core/window_internal.h"
#include "user/dialogs/dialog_nav.h"
#include "user/dialogs/dialog_units.h"
#include "windows.h"

namespace wpl::dlg {

// The class of dialogs whose template names none.
inline constexpr char kDialogClass[] = "#32770";

// The high word of DM_GETDEFID's answer when the dialog has a default id.
inline constexpr WORD kHasDefId = 0x534B;

// The state of one run of the modal loop, on the loop's stack.
struct ModalState {
  bool fEnded = false;
  int result = 0;
  HWND hwndOwner = 0;
  bool fOwnerDisabled = false;  // by this loop, so it enables it again
};

struct DialogData : user::ControlData {
  DLGPROC proc = nullptr;
  ModalState* pModal = nullptr;
  WORD defId = 0;
  bool fHasDefId = false;
  // The controls in the template's order, which is the order of the
  // keyboard; it differs from the stacking order (see CreateDialogWindow).
  std::vector<HWND> controls;
  HWND hwndFocusSave = 0;  // the control that gets the focus back
  HWND hwndLastFocus = 0;  // the focus the default button last followed
  // Messages the dialog procedure is handling, innermost last, so that a
  // procedure that hands its own message to DefDlgProc is not called again.
  std::vector<unsigned> inProc;
};

// The window procedure of kDialogClass.
LONG DialogWndProc(HWND hDlg, unsigned msg, WORD wParam, LONG lParam);

// The dialog state of hwnd, nullptr for a window that is not a dialog.
DialogData* DialogDataOf(HWND hwnd);
// Remembers the focused control, if it is one of the dialog's, as the one
// that gets the focus back.
void SaveFocus(HWND hDlg, DialogData& data);

// The base units of dialogs, from the system font.
BaseUnits SystemBaseUnits();

// A dialog laid out in pixels, from a template or built by MessageBox.
struct ControlLayout {
  DWORD style = 0;
  std::string className;
  std::string text;
  RECT rc{};  // in the dialog's client area
  WORD id = 0;
};
struct DialogLayout {
  DWORD style = 0;
  std::string className;  // empty: kDialogClass
  std::string caption;
  HMENU hMenu = 0;
  RECT rcClient{};       // on the screen
  bool fCentre = false;  // centre the window on the screen instead
  std::vector<ControlLayout> controls;
};

// Creates the dialog (hidden) and its controls; 0 when the dialog or one of
// its controls could not be created.
HWND CreateDialogWindow(HANDLE hInstance, const DialogLayout& layout,
                        HWND hwndOwner, DLGPROC proc);

// Creates the dialog and its controls, runs WM_INITDIALOG and the modal
// loop, and returns the result EndDialog gave; -1 when the dialog could not
// be created.
int RunModalDialog(HANDLE hInstance, const DialogLayout& layout, HWND hwndOwner,
                   DLGPROC proc, LONG lInitParam);

// The top-level window that owns what hwnd would own (hwnd or the top-level
// window it belongs to); 0 for none.
HWND TopLevelOf(HWND hwnd);

// The dialog's controls in the keyboard's order (a dialog's template order,
// then any child made later), and how the keyboard sees each of them.  Works
// on any parent window.
std::vector<HWND> ControlsOf(HWND hDlg);
std::vector<NavItem> NavItemsOf(const std::vector<HWND>& controls);
WORD DlgCodeOf(HWND hCtl);

// Esc and WM_CLOSE: the Cancel button's command to the dialog procedure,
// unless that button is disabled.
void SendCancel(HWND hDlg);

// Moves the focus to a control as the keyboard does: an edit field gets all
// of its text selected.
void SetDialogFocus(HWND hCtl);
// Shows the default push button's thick border on the focused push button,
// or on the dialog's default button when the focus is elsewhere.
void TrackDefaultButton(HWND hDlg);

}  // namespace wpl::dlg
