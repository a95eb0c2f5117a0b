// The Comm Options dialog: the settings shown, changed on OK, kept on Cancel.
#include <gtest/gtest.h>

#include <string>

#include "app/zov1ids.h"
#include "comm/commsettings.h"
#include "program_fixture.h"

namespace zovtest {
namespace {

// The check is an EXPECT because ASSERT can't be used in a function that returns a value. On
// failure the caller goes on with a null handle. The main window must be active, since ChooseMenu
// doesn't activate it.
HWND OpenCommOptions(Driver& d) {
  ChooseMenu(d, 'T', 'C');
  HWND hDlg = d.FindWindow(nullptr, "Configure Communications");
  EXPECT_TRUE(hDlg);
  return hDlg;
}

// Clicks 4 pixels inside the left edge, at half height: an item from y 100 to 112 is clicked at y
// 106. GetWindowRect gives screen coordinates, which is what Click takes here.
void ClickItem(Driver& d, HWND hDlg, int id) {
  RECT rc;
  GetWindowRect(GetDlgItem(hDlg, id), &rc);
  d.Click(rc.left + 4, (rc.top + rc.bottom) / 2);
}

// Replaces the speed field's text as a user does: Tab selects it all.
void TypeSpeed(Driver& d, HWND hDlg, const std::string& speed) {
  while (GetFocus() != GetDlgItem(hDlg, IDD_SPEED)) d.Key(VK_TAB, '\t');
  // The digits replace the old speed because the Tab that reached the field selected its text. A
  // field that already has the focus gets no Tab from the loop.
  d.Type(speed);
}

struct Shown {
  bool fCom1, fCom2, fEven7, fNone8;
  std::string speed;
};

// Takes a snapshot while the dialog is open. Both buttons of a pair are read, so a test can see
// that choosing one released the other. The buffer starts empty, so a failed read gives an empty
// speed.
Shown Read(HWND hDlg) {
  char sz[16] = "";
  GetDlgItemText(hDlg, IDD_SPEED, sz, sizeof sz);
  return Shown{IsDlgButtonChecked(hDlg, IDD_COM1) != 0,
               IsDlgButtonChecked(hDlg, IDD_COM2) != 0,
               IsDlgButtonChecked(hDlg, IDD_EVEN7) != 0,
               IsDlgButtonChecked(hDlg, IDD_NONE8) != 0, sz};
}

TEST(CommOptions, ShowsTheStartSettings) {
  ProgramRun run(ListOf(2));
  run.Start([](Driver& d) {
    HWND hDlg = OpenCommOptions(d);
    Shown shown = Read(hDlg);
    EXPECT_TRUE(shown.fCom1);
    EXPECT_FALSE(shown.fCom2);
    EXPECT_TRUE(shown.fEven7);
    EXPECT_FALSE(shown.fNone8);
    EXPECT_EQ(shown.speed, "2400");
    // The main window is disabled because the dialog is modal.
    EXPECT_FALSE(IsWindowEnabled(MainWindow(d)));
    d.SavePng("comm-options.png");
    d.Key(VK_ESCAPE, 27);
    EXPECT_FALSE(IsWindow(hDlg));
  });
}

// OK repaints the whole main window with erasing; Cancel leaves it as it
// was.  A black mark drawn away from where the dialog lies shows which.
TEST(CommOptions, OkRepaintsTheMainWindowCancelLeavesIt) {
  for (bool fOk : {true, false}) {
    ProgramRun run(ListOf(2));
    run.Start([fOk](Driver& d) {
      HWND hMain = MainWindow(d);
      RECT rc;
      GetClientRect(hMain, &rc);
      // The mark is 16 by 8 pixels, so it ends 8 pixels short of the right edge and 4 above the
      // bottom. In a client area of 800 by 500 it covers x 776 to 792 and y 488 to 496.
      POINT pt{rc.right - 24, rc.bottom - 12};
      ClientToScreen(hMain, &pt);
      const RECT rcMark{pt.x, pt.y, pt.x + 16, pt.y + 8};
      PaintBlackMark(hMain, rcMark);
      // All 128 pixels must be black beforehand; without this, finding none after OK would prove
      // nothing.
      ASSERT_EQ(d.CountPixels(rcMark, RGB(0, 0, 0)), 16 * 8);

      HWND hDlg = OpenCommOptions(d);
      if (fOk)
        d.Key(VK_RETURN, '\r');
      else
        d.Key(VK_ESCAPE, 27);
      ASSERT_FALSE(IsWindow(hDlg));
      EXPECT_EQ(d.CountPixels(rcMark, RGB(0, 0, 0)), fOk ? 0 : 16 * 8)
          << (fOk ? "OK" : "Cancel");
    });
  }
}

// Choosing COM2 only builds its settings; the open COM1 line keeps its own.
TEST(CommOptions, OkWithCom2KeepsTheOpenLineAsItWas) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hDlg = OpenCommOptions(d);
    ClickItem(d, hDlg, IDD_COM2);
    ClickItem(d, hDlg, IDD_NONE8);
    Shown shown = Read(hDlg);
    EXPECT_TRUE(shown.fCom2 && !shown.fCom1 && shown.fNone8 && !shown.fEven7);
    TypeSpeed(d, hDlg, "300");
    d.Key(VK_RETURN, '\r');
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_STREQ(szCommSettings, "COM2:300,n,8");
    // The speed is read from the pseudo-terminal itself, not from the program's variables, so it
    // shows what the open line really uses.
    EXPECT_EQ(run.host.Baud(), 2400u);
    // Reopened, the dialog shows the new choice.
    hDlg = OpenCommOptions(d);
    shown = Read(hDlg);
    EXPECT_TRUE(shown.fCom2 && shown.fNone8);
    EXPECT_EQ(shown.speed, "300");
    d.Key(VK_ESCAPE, 27);
  });
}

TEST(CommOptions, OkWithCom1SetsTheLine) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hDlg = OpenCommOptions(d);
    ClickItem(d, hDlg, IDD_NONE8);
    TypeSpeed(d, hDlg, "300");
    d.Key(VK_RETURN, '\r');
    EXPECT_STREQ(szCommSettings, "COM1:300,n,8");
    // Unlike the COM2 case, the choice names the open port, so the new speed reaches the line at
    // once.
    EXPECT_EQ(run.host.Baud(), 300u);
  });
}

TEST(CommOptions, CancelChangesNothing) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hDlg = OpenCommOptions(d);
    ClickItem(d, hDlg, IDD_COM2);
    ClickItem(d, hDlg, IDD_NONE8);
    TypeSpeed(d, hDlg, "9600");
    // Cancels with the button; the other tests leave the dialog with Escape.
    ClickItem(d, hDlg, IDCANCEL);
    EXPECT_FALSE(IsWindow(hDlg));
    // The capital E belongs to the starting string. OK builds a new one with a small e, as in
    // "COM1:19200,e,7", so the capital also shows that nothing was rebuilt.
    EXPECT_STREQ(szCommSettings, "COM1:2400,E,7");
    EXPECT_EQ(idPortButton, IDD_COM1);
    EXPECT_EQ(idParityButton, IDD_EVEN7);
    EXPECT_STREQ(szSpeed, "2400");
    EXPECT_EQ(run.host.Baud(), 2400u);
    // Reopening shows that the abandoned choices don't come back as the dialog's starting values.
    hDlg = OpenCommOptions(d);
    Shown shown = Read(hDlg);
    EXPECT_TRUE(shown.fCom1 && shown.fEven7);
    EXPECT_EQ(shown.speed, "2400");
    d.Key(VK_ESCAPE, 27);
  });
}

TEST(CommOptions, KeepsFiveCharactersOfTheSpeed) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hDlg = OpenCommOptions(d);
    // Six characters are typed and the last is dropped. What remains, 19200, is a speed the line
    // accepts, so the cut value can be followed through to the port.
    TypeSpeed(d, hDlg, "192000");
    d.Key(VK_RETURN, '\r');
    EXPECT_STREQ(szSpeed, "19200");
    EXPECT_STREQ(szCommSettings, "COM1:19200,e,7");
    EXPECT_EQ(run.host.Baud(), 19200u);
  });
}

TEST(CommOptions, ASpeedTheLineCannotTakeIsReportedAndTheDialogCloses) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hDlg = OpenCommOptions(d);
    // Five characters fit, so this value reaches the port setup uncut and is refused there.
    TypeSpeed(d, hDlg, "99999");
    d.Key(VK_RETURN, '\r');
    auto box = TopMessageBox(d);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Error building COM1 DCB");
    EXPECT_EQ(box->text, "BuildComm returned -1");
    EXPECT_EQ(box->icon, "#32515");
    // Enter answers the message box, and the dialog behind it then closes without a further key.
    d.Key(VK_RETURN, '\r');
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_EQ(run.host.Baud(), 2400u);
  });
}

}  // namespace
}  // namespace zovtest
