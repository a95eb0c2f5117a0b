// Start-up: the messages a user sees, the main window, the first marks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/globals.h"
#include "list/entrylist.h"
#include "program_fixture.h"

namespace zovtest {
namespace {

TEST(Startup, WithoutListFileSaysSoThenShowsAnEmptyWindow) {
  ProgramRun run;
  run.Start([](Driver& d) {
    auto box = TopMessageBox(d);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Cannot open file CONTACT.LST");
    EXPECT_EQ(box->caption, "Farl");
    EXPECT_EQ(box->icon, "#32515");
    // The box comes before the main window is shown.
    EXPECT_FALSE(IsWindowVisible(MainWindow(d)));
    // The program waits in the message box, so it must be answered before the main window can
    // appear.
    d.Key(VK_RETURN, '\r');
    EXPECT_FALSE(TopMessageBox(d));
    HWND hwnd = MainWindow(d);
    ASSERT_TRUE(IsWindowVisible(hwnd));
    // A missing file gives no entries, whereas an empty one gives a single empty entry.
    EXPECT_EQ(nEntries, 0);
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The window is five sixths of 1024 pixels wide, 853 in whole numbers, and the client area
    // lacks the frame on both sides.
    EXPECT_EQ(rc.right, 1024 * 5 / 6 - 2 * GetSystemMetrics(SM_CXFRAME));
  });
}

TEST(Startup, WithThePortMissingSaysSoAndStillLoadsTheList) {
  ProgramRun run(ListOf(3));
  // This must follow the construction of run, whose host sets the same variable, and come before
  // Start, whose child inherits it.
  setenv("WPL_COM1", (run.dir.Path() + "/no-such-device").c_str(), 1);
  run.Start([](Driver& d) {
    auto box = TopMessageBox(d);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Error opening COM1");
    EXPECT_EQ(box->text, "OpenComm returned -10");
    EXPECT_EQ(box->icon, "#32515");
    d.Key(VK_RETURN, '\r');
    EXPECT_FALSE(TopMessageBox(d));
    EXPECT_EQ(nEntries, 3);
  });
}

TEST(Startup, EntriesZeroTwoAndElevenStartMarked) {
  // Fourteen entries reach past number 11, so the last starting mark has unmarked neighbours on
  // both sides.
  ProgramRun run(ListOf(14));
  run.Start([](Driver& d) {
    EXPECT_FALSE(TopMessageBox(d));
    HWND hwnd = MainWindow(d);
    ASSERT_TRUE(IsWindowVisible(hwnd));
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Counts the whole rows that fit, and at least one in a low window. With a line of 16, a
    // margin of 8 and a height of 100 this is 1 + 76 / 16 = 5; a sixth row would end at 104.
    int nRows = 1 + (rc.bottom - cyLine - yMargin) / cyLine;
    for (int i = 0; i < 14; i++) {
      bool fExpected = i == 0 || i == 2 || i == 11;
      EXPECT_EQ(EntryLooksMarked(d, hwnd, i, nRows), fExpected)
          << "entry " << i;
    }
    d.SavePng("startup-marks.png");
  });
}

// Exit and the system menu's Close both end the program with code 0.
TEST(Startup, ExitAndCloseEndTheProgramWithCodeZero) {
  for (bool fExit : {true, false}) {
    ProgramRun run(ListOf(2));
    run.Start(
        [fExit](Driver& d) {
          if (fExit)
            ChooseMenu(d, 'C', 'X');
          else
            d.KeyWith(VK_MENU, VK_F4);
          // Checked inside the script, before Start would send its own Exit to a program still
          // running.
          EXPECT_FALSE(d.ProgramRunning());
        },
        [](const wpl::headless::Result& result) {
          EXPECT_EQ(result.outcome, wpl::headless::Outcome::Returned);
          EXPECT_EQ(result.exitCode, 0);
        });
  }
}

// The port is closed when the main window goes and when the session ends,
// so the line is free for the next program on it.
TEST(Startup, ExitAndTheEndOfTheSessionReleaseThePort) {
  for (bool fExit : {true, false}) {
    ProgramRun run(ListOf(2));
    run.Start(
        [fExit](Driver& d) {
          // The script shares the program's process, so a second open is refused while the program
          // holds the port.
          EXPECT_EQ(OpenComm("COM1", 256, 256), IE_OPEN);
          if (fExit)
            ChooseMenu(d, 'C', 'X');
          else
            d.RequestClose();
          EXPECT_FALSE(d.ProgramRunning());
          // The same call succeeds once the program has let go of the port; a result of 0 or more
          // is a usable id.
          const int nCid = OpenComm("COM1", 256, 256);
          EXPECT_GE(nCid, 0) << (fExit ? "Exit" : "end of session");
          // This id belongs to the test, so the test closes it.
          if (nCid >= 0) CloseComm(nCid);
        },
        [fExit](const wpl::headless::Result& result) {
          // Exit makes WinMain return, while RequestClose ends the whole session, so the two runs
          // finish with different outcomes.
          EXPECT_EQ(result.outcome, fExit
                                        ? wpl::headless::Outcome::Returned
                                        : wpl::headless::Outcome::SessionEnded);
        });
  }
}

}  // namespace
}  // namespace zovtest
