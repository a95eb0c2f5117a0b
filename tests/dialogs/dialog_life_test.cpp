// How a modal dialog starts and ends: templates that cannot be used, a
// dialog ended before it shows, WM_QUIT inside, a message box inside, and the
// frame of a dialog without a caption.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs_test_ids.h"

namespace dialogs_test {
namespace {

using wpl::headless::Driver;
using wpl::headless::Outcome;

// A missing template and a damaged one must fail alike: -1 as the result, no WM_INITDIALOG, no
// dialog window left behind and the owner still enabled.
TEST(DialogLife, TemplatesThatCannotBeUsedGiveMinusOne) {
  for (const char* name : {"NOSUCHDIALOG", "BROKEN"}) {
    RunDesktop([&](Driver& d) {
      Open(d, DialogRequest(name, RecordingDlgProc));
      EXPECT_EQ(g_record.result, -1) << name;
      EXPECT_EQ(g_record.nInit, 0) << name;
      EXPECT_TRUE(d.TopLevelWindows().size() == 1) << name;
      EXPECT_TRUE(IsWindowEnabled(g_hwndOwner)) << name;
    });
  }
}

// Ends the dialog while it is still being initialised. The value 42 has to come through as the
// result of the modal call.
BOOL EndAtOnceProc(HWND hDlg, unsigned msg, WORD, LONG) {
  if (msg == WM_INITDIALOG) {
    EndDialog(hDlg, 42);
    return TRUE;
  }
  return FALSE;
}

TEST(DialogLife, EndedInInitDialog) {
  RunDesktop([&](Driver& d) {
    Open(d, DialogRequest("FRAMED", EndAtOnceProc));
    EXPECT_EQ(g_record.nRuns, 1);
    EXPECT_EQ(g_record.result, 42);
    EXPECT_FALSE(FindDialog(d, nullptr));
    EXPECT_TRUE(IsWindowEnabled(g_hwndOwner));
  });
}

// Posts WM_QUIT without calling EndDialog, so the dialog can close only because its own message
// loop notices the quit.
BOOL QuitProc(HWND, unsigned msg, WORD wParam, LONG) {
  if (msg == WM_COMMAND && wParam == IDOK) {
    PostQuitMessage(7);
    return TRUE;
  }
  return msg == WM_INITDIALOG;
}

// The modal loop takes WM_QUIT out of the queue, so it must pass it on. Otherwise the program's
// loop would never see it, and exit code 7 would be lost.
TEST(DialogLife, QuitInsideEndsTheDialogAndReachesTheProgramsLoop) {
  auto result = RunDesktop([&](Driver& d) {
    Open(d, DialogRequest("FRAMED", QuitProc));
    ASSERT_TRUE(FindDialog(d, ""));
    d.Key(VK_RETURN, '\r');
    EXPECT_EQ(g_record.nRuns, 1);
    EXPECT_FALSE(FindDialog(d, nullptr));
    EXPECT_TRUE(IsWindowEnabled(g_hwndOwner));
    EXPECT_FALSE(d.ProgramRunning());
  });
  EXPECT_EQ(result.outcome, Outcome::Returned);
  EXPECT_EQ(result.exitCode, 7);
}

// Starts as true so that finding it false later proves that the procedure got past its MessageBox
// call and saw a disabled owner.
bool g_fOwnerEnabledAfterBox = true;

// The box is owned by the main window, not by the dialog. MessageBox returns after the box has
// closed, so the state is recorded at the moment when a wrong re-enable would show.
BOOL BoxInsideProc(HWND hDlg, unsigned msg, WORD wParam, LONG) {
  if (msg == WM_COMMAND && wParam == IDOK) {
    MessageBox(g_hwndOwner, "Inside", "Inner", MB_OK);
    g_fOwnerEnabledAfterBox = IsWindowEnabled(g_hwndOwner);
    return TRUE;
  }
  if (msg == WM_COMMAND && wParam == IDCANCEL) {
    EndDialog(hDlg, 0);
    return TRUE;
  }
  return msg == WM_INITDIALOG;
}

// A box owned by a window that a dialog already disabled must not enable it
// again while the dialog still runs.
TEST(DialogLife, BoxInsideADialogKeepsTheOwnerDisabled) {
  RunDesktop([&](Driver& d) {
    Open(d, DialogRequest("FRAMED", BoxInsideProc));
    HWND hDlg = FindDialog(d, "");
    ASSERT_TRUE(hDlg);
    d.Key(VK_RETURN, '\r');
    HWND hBox = FindDialog(d, "Inner");
    ASSERT_TRUE(hBox);
    EXPECT_EQ(GetActiveWindow(), hBox);
    // This Enter goes to the box, which is now the active window; the first one pressed OK in the
    // dialog.
    d.Key(VK_RETURN, '\r');
    EXPECT_FALSE(IsWindow(hBox));
    EXPECT_FALSE(g_fOwnerEnabledAfterBox);
    EXPECT_FALSE(IsWindowEnabled(g_hwndOwner));
    EXPECT_TRUE(IsWindow(hDlg));
    // Only now, with the dialog itself ended, may the owner be enabled again.
    d.Key(VK_ESCAPE, 0x1B);
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_TRUE(IsWindowEnabled(g_hwndOwner));
  });
}

// Measures the frame as the distance from the window's corner to the client area's corner. A
// caption would make the top distance larger than the left one.
TEST(DialogLife, DialogFrameWithoutCaption) {
  RunDesktop([&](Driver& d) {
    Open(d, DialogRequest("FRAMED", RecordingDlgProc));
    HWND hDlg = FindDialog(d, "");
    ASSERT_TRUE(hDlg);
    RECT rcWindow;
    GetWindowRect(hDlg, &rcWindow);
    POINT pt{0, 0};
    ClientToScreen(hDlg, &pt);
    const int left = pt.x - rcWindow.left;
    const int top = pt.y - rcWindow.top;
    EXPECT_GT(left, 1);    // more than a single line
    EXPECT_EQ(top, left);  // and no caption above
    EXPECT_TRUE(d.SavePng("dialogs_framed.png"));
    d.Key(VK_RETURN, '\r');
    EXPECT_EQ(g_record.result, IDOK);
  });
}

// The dialog has no say here: its owner is destroyed from outside. The modal loop must still end,
// or the program would not return.
TEST(DialogLife, ClosingTheOwnerEndsTheDialog) {
  auto result = RunDesktop([&](Driver& d) {
    Open(d, DialogRequest("FRAMED", RecordingDlgProc));
    HWND hDlg = FindDialog(d, "");
    ASSERT_TRUE(hDlg);
    DestroyWindow(g_hwndOwner);
    d.Settle();
    EXPECT_FALSE(IsWindow(hDlg));
  });
  EXPECT_EQ(result.outcome, Outcome::Returned) << result.openWindows;
}

}  // namespace
}  // namespace dialogs_test
