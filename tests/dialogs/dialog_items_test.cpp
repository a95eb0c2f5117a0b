// Automatic buttons, mnemonics and the functions a dialog procedure uses on
// its controls.
#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
#include "dialogs_test_ids.h"

namespace dialogs_test {
namespace {

using wpl::headless::Driver;

// The request runs the BUTTONS template with the recording procedure, so a test can read the
// outcome from g_record.
Request ButtonsRequest() { return DialogRequest("BUTTONS", RecordingDlgProc); }

// One check state per automatic radio button. The order matters, because tests fill it by
// position: {0, 1, 0, 1, 0} means Green and Small.
struct Checks {
  int red, green, blue, small, large;
};

Checks ChecksOf(HWND hDlg) {
  return Checks{
      IsDlgButtonChecked(hDlg, ID_RED), IsDlgButtonChecked(hDlg, ID_GREEN),
      IsDlgButtonChecked(hDlg, ID_BLUE), IsDlgButtonChecked(hDlg, ID_SMALL),
      IsDlgButtonChecked(hDlg, ID_LARGE)};
}

// Compares both groups at once, so a click that wrongly clears a button in the other group fails
// too. The label tells which step of the test went wrong.
void ExpectChecks(HWND hDlg, Checks want, const char* what) {
  Checks got = ChecksOf(hDlg);
  EXPECT_EQ(got.red, want.red) << what;
  EXPECT_EQ(got.green, want.green) << what;
  EXPECT_EQ(got.blue, want.blue) << what;
  EXPECT_EQ(got.small, want.small) << what;
  EXPECT_EQ(got.large, want.large) << what;
}

// Walks focus and checks through two groups by mouse and arrow keys. Five actions change a check:
// the clicks on Small and Green, two Downs and one Up, which is the count of commands expected at
// the end.
TEST(DialogItems, AutomaticRadioButtonsCheckThemselvesWithinTheirGroup) {
  RunDesktop([&](Driver& d) {
    Open(d, ButtonsRequest());
    HWND hDlg = FindDialog(d, "Buttons");
    ASSERT_TRUE(hDlg);
    EXPECT_EQ(FocusId(), ID_RED);
    ClickCentre(d, GetDlgItem(hDlg, ID_SMALL));
    ExpectChecks(hDlg, {0, 0, 0, 1, 0}, "Small");
    ClickCentre(d, GetDlgItem(hDlg, ID_GREEN));
    // Small keeps its check when Green is chosen, because the two buttons belong to different
    // groups.
    ExpectChecks(hDlg, {0, 1, 0, 1, 0}, "Green");
    EXPECT_EQ(FocusId(), ID_GREEN);
    d.Key(VK_DOWN);
    ExpectChecks(hDlg, {0, 0, 1, 1, 0}, "down to Blue");
    d.Key(VK_DOWN);  // round to the first of the group
    EXPECT_EQ(FocusId(), ID_RED);
    ExpectChecks(hDlg, {1, 0, 0, 1, 0}, "round to Red");
    // Up from the first button of the group wraps to the last one, the reverse of the step before.
    d.Key(VK_UP);
    EXPECT_EQ(FocusId(), ID_BLUE);
    // Every change came to the procedure as a click.
    ASSERT_EQ(g_record.commands.size(), 5u);
    for (const Command& c : g_record.commands) EXPECT_EQ(c.code, BN_CLICKED);
    d.Key(VK_ESCAPE, 0x1B);
  });
}

TEST(DialogItems, CheckBoxes) {
  RunDesktop([&](Driver& d) {
    Open(d, ButtonsRequest());
    HWND hDlg = FindDialog(d, "Buttons");
    HWND hBold = GetDlgItem(hDlg, ID_BOLD);
    ClickCentre(d, hBold);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_BOLD), 1);
    // The click left the focus on Bold, so the space bar toggles the same box back from 1 to 0.
    d.Key(VK_SPACE, ' ');
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_BOLD), 0);
    // A plain check box only reports the click.
    ClickCentre(d, GetDlgItem(hDlg, ID_PLAIN));
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_PLAIN), 0);
    CheckDlgButton(hDlg, ID_PLAIN, 1);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_PLAIN), 1);
    // The message and the function must report the same state.
    EXPECT_EQ(SendDlgItemMessage(hDlg, ID_PLAIN, BM_GETCHECK, 0, 0), 1);
    CheckDlgButton(hDlg, ID_PLAIN, 2);  // two-state: 2 is checked
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_PLAIN), 1);
    d.Key(VK_ESCAPE, 0x1B);
  });
}

TEST(DialogItems, MnemonicsChooseButtonsAndLabelsLeadToTheirField) {
  RunDesktop([&](Driver& d) {
    Open(d, ButtonsRequest());
    HWND hDlg = FindDialog(d, "Buttons");
    // A plain letter works as a mnemonic here because the focus is on a button. Choosing Green
    // this way checks it as well as focusing it.
    d.Type("g");
    EXPECT_EQ(FocusId(), ID_GREEN);
    ExpectChecks(hDlg, {0, 1, 0, 0, 0}, "g");
    d.Type("L");  // "&Large" comes before "Bo&ld" after Green
    EXPECT_EQ(FocusId(), ID_LARGE);
    d.Type("c");  // the label "&Count:" hands on to the field after it
    EXPECT_EQ(FocusId(), ID_COUNT);
    d.Type("s");  // a field takes letters as text
    char sz[8];
    GetDlgItemText(hDlg, ID_COUNT, sz, sizeof sz);
    EXPECT_STREQ(sz, "s");
    d.KeyWith(VK_MENU, 'B', 'b');  // Alt+letter works from a field too
    EXPECT_EQ(FocusId(), ID_BLUE);
    d.Key(VK_ESCAPE, 0x1B);
  });
}

// No button was pressed, yet the procedure gets one command, with IDOK, zero and BN_CLICKED, as if
// an OK button had been clicked.
TEST(DialogItems, EnterWithoutADefaultButtonSendsIdOk) {
  RunDesktop([&](Driver& d) {
    Open(d, ButtonsRequest());
    d.Key(VK_RETURN, '\r');
    ASSERT_EQ(g_record.commands.size(), 1u);
    EXPECT_EQ(g_record.commands[0], (Command{IDOK, 0, BN_CLICKED}));
    EXPECT_EQ(g_record.result, IDOK);
  });
}

TEST(DialogItems, ControlFunctions) {
  RunDesktop([&](Driver& d) {
    Open(d, ButtonsRequest());
    HWND hDlg = FindDialog(d, "Buttons");
    HWND hRed = GetDlgItem(hDlg, ID_RED);
    HWND hBlue = GetDlgItem(hDlg, ID_BLUE);
    HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
    EXPECT_EQ(GetDlgCtrlID(hRed), ID_RED);
    // An id that no control has gives a null handle.
    EXPECT_EQ(GetDlgItem(hDlg, 999), 0);
    HWND hLabel = GetDlgItem(hDlg, -1);
    ASSERT_TRUE(hLabel);
    // The id comes back signed, as -1 and not as 65535.
    EXPECT_EQ(GetDlgCtrlID(hLabel), -1);

    SetDlgItemText(hDlg, ID_COUNT, "abcdef");
    // The buffer holds three characters and the terminator, so "abcdef" is cut to "abc" and the
    // count of 3 leaves the terminator out.
    char sz[4] = "xyz";
    EXPECT_EQ(GetDlgItemText(hDlg, ID_COUNT, sz, sizeof sz), 3);
    EXPECT_STREQ(sz, "abc");
    // For a missing control the count is 0 and the buffer is emptied; otherwise it would still
    // hold "abc" from the call before.
    EXPECT_EQ(GetDlgItemText(hDlg, 999, sz, sizeof sz), 0);
    EXPECT_STREQ(sz, "");

    BOOL fOk = TRUE;
    // As a WORD, -5 is 65531, but the signed flag makes the field read as a negative number.
    // Reading it back signed gives the same WORD.
    SetDlgItemInt(hDlg, ID_COUNT, static_cast<WORD>(-5), TRUE);
    EXPECT_EQ(GetDlgItemInt(hDlg, ID_COUNT, &fOk, TRUE), WORD(-5));
    EXPECT_TRUE(fOk);
    // An unsigned read refuses the minus sign: it returns 0 and clears the flag, which is how a
    // caller tells failure from a real zero.
    EXPECT_EQ(GetDlgItemInt(hDlg, ID_COUNT, &fOk, FALSE), 0);
    EXPECT_FALSE(fOk);
    SetDlgItemInt(hDlg, ID_COUNT, 65535, FALSE);
    EXPECT_EQ(GetDlgItemInt(hDlg, ID_COUNT, &fOk, FALSE), 65535);
    EXPECT_TRUE(fOk);
    // The flag is still TRUE from the read before, so finding it FALSE shows that the call wrote
    // it for a missing control.
    GetDlgItemInt(hDlg, 999, &fOk, FALSE);
    EXPECT_FALSE(fOk);

    // CheckRadioButton goes by id, whatever the class or group.
    CheckDlgButton(hDlg, ID_BOLD, 1);
    CheckDlgButton(hDlg, ID_RED, 1);
    // The range runs from 400 to 421 and so takes in the check box Bold (420). Red and Bold lose
    // their checks, and Small (410) gets one.
    CheckRadioButton(hDlg, ID_RED, ID_PLAIN, ID_SMALL);
    ExpectChecks(hDlg, {0, 0, 0, 1, 0}, "CheckRadioButton");
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_BOLD), 0);

    // Tab order passes over Green and Blue and lands on Small, while group order, tested below,
    // stays among Red, Green and Blue. Both wrap at their ends.
    EXPECT_EQ(GetNextDlgTabItem(hDlg, hRed, FALSE), GetDlgItem(hDlg, ID_SMALL));
    EXPECT_EQ(GetNextDlgTabItem(hDlg, hRed, TRUE), hCancel);
    EXPECT_EQ(GetNextDlgTabItem(hDlg, hCancel, FALSE), hRed);
    EXPECT_EQ(GetNextDlgGroupItem(hDlg, hBlue, FALSE), hRed);
    EXPECT_EQ(GetNextDlgGroupItem(hDlg, hRed, TRUE), hBlue);
    // With Small disabled, the next stop after Red is Bold; Large is not taken in its place.
    EnableWindow(GetDlgItem(hDlg, ID_SMALL), FALSE);
    EXPECT_EQ(GetNextDlgTabItem(hDlg, hRed, FALSE), GetDlgItem(hDlg, ID_BOLD));

    // The call hands back the procedure itself, so the pointer can be used with or without this
    // step.
    EXPECT_EQ(MakeProcInstance(RecordingDlgProc, 1), RecordingDlgProc);
    FreeProcInstance(RecordingDlgProc);
    d.Key(VK_ESCAPE, 0x1B);
  });
}

TEST(DialogItems, DialogsStayOnTheScreen) {
  RunDesktop([&](Driver& d) {
    // Placed from the screen's corner (DS_ABSALIGN), at a y below it.
    Open(d, ButtonsRequest());
    HWND hDlg = FindDialog(d, "Buttons");
    RECT rc;
    GetWindowRect(hDlg, &rc);
    // Only the left value is used: 300 dialog units turned into pixels with this dialog's own
    // font.
    RECT rcWant{300, 0, 0, 0};
    MapDialogRect(hDlg, &rcWant);
    // The dialog is pushed up until its bottom edge meets the screen's, while x stays as the
    // template asked.
    EXPECT_EQ(rc.bottom, GetSystemMetrics(SM_CYSCREEN));
    // The client area's corner is compared, not the window's, since the frame lies outside the
    // template's position.
    POINT pt{0, 0};
    ClientToScreen(hDlg, &pt);
    EXPECT_EQ(pt.x, rcWant.left);
    d.Key(VK_ESCAPE, 0x1B);
  });
}

}  // namespace
}  // namespace dialogs_test
