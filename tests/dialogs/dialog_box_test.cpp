// DialogBox from templates, driven by keys and the mouse as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialogs_test_ids.h"

namespace dialogs_test {
namespace {

using wpl::headless::Driver;
using wpl::headless::Outcome;

constexpr WORD kSettingsIds[] = {ID_COM1,  ID_COM2, ID_EVEN7, ID_NONE8,
                                 ID_SPEED, IDOK,    IDCANCEL};

// SettingsDlgProc keeps the radio buttons and g_settings up to date; tests that only care about
// commands pass RecordingDlgProc instead.
Request SettingsRequest(DLGPROC proc = SettingsDlgProc) {
  return DialogRequest("Settings", proc);
}

std::string ItemText(HWND hDlg, int id) {
  char sz[64];
  GetDlgItemText(hDlg, id, sz, sizeof sz);
  return sz;
}

// The low four bits of a button's style hold its type; the bits above them are masked off so the
// result compares with the BS_ constants.
int ButtonType(HWND hDlg, int id) {
  return static_cast<int>(GetWindowLong(GetDlgItem(hDlg, id), GWL_STYLE) &
                          0x0F);
}

void Tab(Driver& d) { d.Key(VK_TAB, '\t'); }
void ShiftTab(Driver& d) { d.KeyWith(VK_SHIFT, VK_TAB, '\t'); }

// DialogBox is still running inside the owner's WM_RUN handler while the script looks at the
// dialog, which is why nRuns stays 0 until Esc.
TEST(DialogBox, ModalOverADisabledOwner) {
  HWND hDlg = 0;
  auto result = RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest());
    hDlg = FindDialog(d, "Settings");
    ASSERT_TRUE(hDlg);
    EXPECT_TRUE(IsWindowVisible(hDlg));
    EXPECT_FALSE(IsWindowEnabled(g_hwndOwner));
    EXPECT_EQ(GetActiveWindow(), hDlg);
    EXPECT_EQ(g_record.nInit, 1);
    EXPECT_EQ(g_record.nRuns, 0);  // DialogBox has not returned

    // Every control of the template, with its id and text.
    for (WORD id : kSettingsIds) EXPECT_TRUE(GetDlgItem(hDlg, id)) << id;
    EXPECT_EQ(ItemText(hDlg, IDCANCEL), "Cancel");
    EXPECT_EQ(ItemText(hDlg, ID_SPEED), "2400");

    // WM_INITDIALOG named the first tab stop; answering TRUE gave it the
    // focus.
    EXPECT_EQ(g_record.hwndInitFocus, GetDlgItem(hDlg, ID_COM1));
    EXPECT_EQ(FocusId(), ID_COM1);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_COM1), 1);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_COM2), 0);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_EVEN7), 1);

    // The template's size is the client area; its position is counted from
    // the owner's client area.
    RECT rcWant{10, 27, 10 + 113, 27 + 116};
    // The template counts in dialog units, which MapDialogRect turns into pixels. Both corners are
    // mapped, so the expected width and height are the differences of the mapped edges.
    MapDialogRect(hDlg, &rcWant);
    POINT ptOwner{0, 0};
    ClientToScreen(g_hwndOwner, &ptOwner);
    // Both origins are those of client areas in screen coordinates, so the captions and borders of
    // the two windows drop out of the difference.
    POINT ptDlg{0, 0};
    ClientToScreen(hDlg, &ptDlg);
    RECT rcClient;
    GetClientRect(hDlg, &rcClient);
    EXPECT_EQ(ptDlg.x - ptOwner.x, rcWant.left);
    EXPECT_EQ(ptDlg.y - ptOwner.y, rcWant.top);
    EXPECT_EQ(rcClient.right, rcWant.right - rcWant.left);
    EXPECT_EQ(rcClient.bottom, rcWant.bottom - rcWant.top);
    RECT rcOk{13, 92, 13 + 31, 92 + 17};
    MapDialogRect(hDlg, &rcOk);
    // GetWindowRect answers in screen coordinates; taking off the dialog's client origin gives the
    // position the template uses.
    RECT rcOkWindow;
    GetWindowRect(GetDlgItem(hDlg, IDOK), &rcOkWindow);
    EXPECT_EQ(rcOkWindow.left - ptDlg.x, rcOk.left);
    EXPECT_EQ(rcOkWindow.bottom - rcOkWindow.top, rcOk.bottom - rcOk.top);

    EXPECT_TRUE(d.SavePng("dialogs_settings.png"));
    d.Key(VK_ESCAPE, 0x1B);
    EXPECT_EQ(g_record.nRuns, 1);
    // SettingsDlgProc ends with 0 on Cancel. The record starts at -99, so 0 can only have come
    // from a finished run.
    EXPECT_EQ(g_record.result, 0);
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_TRUE(IsWindowEnabled(g_hwndOwner));
    EXPECT_EQ(GetActiveWindow(), g_hwndOwner);
  });
  EXPECT_EQ(result.outcome, Outcome::Returned) << result.openWindows;
}

TEST(DialogBox, TabGoesRoundTheTabStopsAndTheDefaultBorderFollows) {
  RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest());
    HWND hDlg = FindDialog(d, "Settings");
    ASSERT_TRUE(hDlg);
    // Starting from ID_COM1, Tab visits ID_EVEN7, ID_SPEED, IDOK and IDCANCEL and then comes
    // round; ID_COM2 and ID_NONE8 are passed over. The default border moves to Cancel while Cancel
    // has the focus and is on OK at the other stops.
    struct Step {
      bool fBack;
      int focus;
      int defaultLook;  // the button drawn as the default
    } steps[] = {
        {false, ID_EVEN7, IDOK}, {false, ID_SPEED, IDOK},
        {false, IDOK, IDOK},     {false, IDCANCEL, IDCANCEL},
        {false, ID_COM1, IDOK},  {true, IDCANCEL, IDCANCEL},
        {true, IDOK, IDOK},      {true, ID_SPEED, IDOK},
    };
    for (const Step& s : steps) {
      if (s.fBack) {
        ShiftTab(d);
      } else {
        Tab(d);
      }
      EXPECT_EQ(FocusId(), s.focus);
      // Checking the other button as well shows that the border moved and was not merely added.
      const int other = s.defaultLook == IDOK ? IDCANCEL : IDOK;
      EXPECT_EQ(ButtonType(hDlg, s.defaultLook), BS_DEFPUSHBUTTON) << s.focus;
      EXPECT_EQ(ButtonType(hDlg, other), BS_PUSHBUTTON) << s.focus;
    }
    // Tab only moves the focus: landing on a radio button does not choose it, unlike with the
    // arrow keys.
    EXPECT_TRUE(g_record.commands.empty());
    d.Key(VK_ESCAPE, 0x1B);
  });
}

TEST(DialogBox, TypedSpeedReplacesTheSelectedTextAndEnterChoosesOk) {
  RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest());
    // Two tabs lead from ID_COM1 over ID_EVEN7 to the speed field.
    Tab(d);
    Tab(d);
    ASSERT_EQ(FocusId(), ID_SPEED);
    // Tabbing into the field selected all of it.
    d.Type("300");
    HWND hDlg = FindDialog(d, "Settings");
    HWND hOk = GetDlgItem(hDlg, IDOK);
    EXPECT_EQ(ItemText(hDlg, ID_SPEED), "300");
    d.Key(VK_RETURN, '\r');
    EXPECT_EQ(g_record.result, 1);
    EXPECT_EQ(g_settings.speed, "300");
    ASSERT_FALSE(g_record.commands.empty());
    // Enter is reported just like a click on OK, with the button's handle and BN_CLICKED, although
    // the focus was in the edit field.
    EXPECT_EQ(g_record.commands.back(), (Command{IDOK, hOk, BN_CLICKED}));
  });
}

// SettingsDlgProc reads the field into six characters, so of the seven typed digits five and the
// terminator fit, and "67" is cut off.
TEST(DialogBox, GetDlgItemTextKeepsToItsLimit) {
  RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest());
    Tab(d);
    Tab(d);
    d.Type("1234567");
    d.Key(VK_RETURN, '\r');
    EXPECT_EQ(g_settings.speed, "12345");  // a buffer of 6
  });
}

// RecordingDlgProc never calls CheckRadioButton, so the click brings the focus and one command but
// no check mark. A procedure that wants the mark must set it itself, as SettingsDlgProc does.
TEST(DialogBox, PlainRadioButtonsLeaveTheCheckToTheProcedure) {
  RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest(RecordingDlgProc));
    HWND hDlg = FindDialog(d, "Settings");
    HWND hCom2 = GetDlgItem(hDlg, ID_COM2);
    ClickCentre(d, hCom2);
    ASSERT_EQ(g_record.commands.size(), 1u);
    EXPECT_EQ(g_record.commands[0], (Command{ID_COM2, hCom2, BN_CLICKED}));
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_COM2), 0);
    EXPECT_EQ(GetFocus(), hCom2);
    d.Key(VK_ESCAPE, 0x1B);
  });
}

TEST(DialogBox, RadioButtonsByClickAndArrows) {
  RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest());
    HWND hDlg = FindDialog(d, "Settings");
    ClickCentre(d, GetDlgItem(hDlg, ID_NONE8));
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_NONE8), 1);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_EVEN7), 0);

    // No control starts a group, so the arrows go over every control but
    // the labels; a radio button they reach is chosen.
    SetFocus(GetDlgItem(hDlg, ID_COM1));
    // The click on ID_NONE8 was recorded too; it is cleared so that the list below holds only what
    // the arrows caused.
    g_record.commands.clear();
    d.Key(VK_RIGHT);
    EXPECT_EQ(FocusId(), ID_COM2);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_COM2), 1);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_COM1), 0);
    d.Key(VK_DOWN);
    EXPECT_EQ(FocusId(), ID_EVEN7);  // past the group box
    EXPECT_EQ(IsDlgButtonChecked(hDlg, ID_EVEN7), 1);
    // Choosing ID_EVEN7 changed only the parity pair, so ID_COM2 kept its check, and coming back
    // to it adds no third command.
    d.Key(VK_UP);
    EXPECT_EQ(FocusId(), ID_COM2);  // checked already: no command
    std::vector<Command> want = {
        {ID_COM2, GetDlgItem(hDlg, ID_COM2), BN_CLICKED},
        {ID_EVEN7, GetDlgItem(hDlg, ID_EVEN7), BN_CLICKED},
    };
    EXPECT_EQ(g_record.commands, want);

    // Cancel keeps the settings as they were.
    d.Key(VK_ESCAPE, 0x1B);
    // The choices went into the procedure's own idPort and idParity, which are copied to
    // g_settings only on IDOK.
    EXPECT_EQ(g_settings.idPort, ID_COM1);
    EXPECT_EQ(g_settings.idParity, ID_EVEN7);
  });
}

// Follows one press through leaving, returning and release outside, then repeats the press with
// the space bar. A command may come only from a release while the button is down.
TEST(DialogBox, ButtonsPressWhileHeldAndReleasedOutsideDoNothing) {
  RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest(RecordingDlgProc));
    HWND hDlg = FindDialog(d, "Settings");
    HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
    RECT rc;
    GetWindowRect(hCancel, &rc);
    const int x = (rc.left + rc.right) / 2;
    const int y = (rc.top + rc.bottom) / 2;
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);

    d.MouseDown(x, y);
    // Bit 4 of BM_GETSTATE is set while the button is drawn pressed.
    EXPECT_TRUE(SendMessage(hCancel, BM_GETSTATE, 0, 0) & 4);
    EXPECT_EQ(d.ScreenPixel(rc.left + 3, rc.top + 3), black);  // inverted
    // The button keeps following the mouse while it is held: outside it pops up, and moving back
    // in presses it again without a new click.
    d.MouseMove(rc.right + 20, y);
    EXPECT_FALSE(SendMessage(hCancel, BM_GETSTATE, 0, 0) & 4);
    EXPECT_EQ(d.ScreenPixel(rc.left + 3, rc.top + 3), white);
    d.MouseMove(x, y);
    EXPECT_TRUE(SendMessage(hCancel, BM_GETSTATE, 0, 0) & 4);
    d.MouseMove(rc.right + 20, y);
    d.MouseUp(rc.right + 20, y);
    EXPECT_TRUE(g_record.commands.empty());
    EXPECT_TRUE(IsWindow(hDlg));

    // Space presses the focused button and lets go of it on release.
    ASSERT_EQ(GetFocus(), hCancel);  // the press gave it the focus
    // The key going down only presses the button; the command waits for the key to come up, so the
    // record must still be empty in between.
    d.KeyDown(VK_SPACE, ' ');
    EXPECT_TRUE(SendMessage(hCancel, BM_GETSTATE, 0, 0) & 4);
    EXPECT_TRUE(g_record.commands.empty());
    d.KeyUp(VK_SPACE);
    EXPECT_EQ(g_record.commands,
              (std::vector<Command>{{IDCANCEL, hCancel, BN_CLICKED}}));
    // RecordingDlgProc ends the dialog with the id of the command, which makes the result name the
    // button.
    EXPECT_EQ(g_record.result, IDCANCEL);
  });
}

// The tab counts lead to ID_COM1 (0), ID_SPEED (2) and IDCANCEL (4). Only the last is a push
// button, so the first two fall back to the default, OK.
TEST(DialogBox, EnterChoosesTheFocusedPushButtonElseTheDefault) {
  struct Case {
    const char* what;
    int tabs;  // from the first tab stop
    WORD id;
  } cases[] = {
      {"radio button", 0, IDOK},
      {"edit field", 2, IDOK},
      {"Cancel", 4, IDCANCEL},
  };
  for (const Case& c : cases) {
    // Enter ends the dialog, so each case runs on a desktop of its own, where RunDesktop has also
    // reset the record.
    RunDesktop([&](Driver& d) {
      Open(d, SettingsRequest(RecordingDlgProc));
      for (int i = 0; i < c.tabs; ++i) Tab(d);
      d.Key(VK_RETURN, '\r');
      EXPECT_EQ(g_record.result, c.id) << c.what;
    });
  }
}

TEST(DialogBox, CloseAndEscBecomeCancel) {
  RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest(RecordingDlgProc));
    HWND hDlg = FindDialog(d, "Settings");
    HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
    // The message is only posted, so Settle must let the program handle it before the record is
    // read.
    PostMessage(hDlg, WM_CLOSE, 0, 0);
    d.Settle();
    EXPECT_EQ(g_record.commands,
              (std::vector<Command>{{IDCANCEL, hCancel, BN_CLICKED}}));
    EXPECT_FALSE(IsWindow(hDlg));
  });
}

// Esc acts through the Cancel button, so disabling the button blocks it with no command sent.
// Enabling it again shows that the dialog still works, and closes it.
TEST(DialogBox, DisabledCancelButtonStopsEsc) {
  RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest(RecordingDlgProc));
    HWND hDlg = FindDialog(d, "Settings");
    EnableWindow(GetDlgItem(hDlg, IDCANCEL), FALSE);
    d.Key(VK_ESCAPE, 0x1B);
    EXPECT_TRUE(g_record.commands.empty());
    EXPECT_TRUE(IsWindow(hDlg));
    EnableWindow(GetDlgItem(hDlg, IDCANCEL), TRUE);
    d.Key(VK_ESCAPE, 0x1B);
    EXPECT_FALSE(IsWindow(hDlg));
  });
}

// Reads single pixels near the top edge, four to the right of the corner so that the cut corners
// do not matter. OK's border is still black on its second line, while Cancel's is black on the
// first line only.
TEST(DialogBox, DefaultButtonHasTheThickBorder) {
  RunDesktop([&](Driver& d) {
    Open(d, SettingsRequest(RecordingDlgProc));
    HWND hDlg = FindDialog(d, "Settings");
    RECT rcOk, rcCancel;
    GetWindowRect(GetDlgItem(hDlg, IDOK), &rcOk);
    GetWindowRect(GetDlgItem(hDlg, IDCANCEL), &rcCancel);
    const COLORREF black = RGB(0, 0, 0);
    // The second line from the top: part of OK's border, inside Cancel.
    EXPECT_EQ(d.ScreenPixel(rcOk.left + 4, rcOk.top + 1), black);
    EXPECT_NE(d.ScreenPixel(rcCancel.left + 4, rcCancel.top + 1), black);
    EXPECT_EQ(d.ScreenPixel(rcCancel.left + 4, rcCancel.top), black);
    // The corners are cut off.
    EXPECT_NE(d.ScreenPixel(rcCancel.left, rcCancel.top), black);
    d.Key(VK_ESCAPE, 0x1B);
  });
}

}  // namespace
}  // namespace dialogs_test
