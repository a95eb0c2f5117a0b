/*
 * Runs the program in a forked child and drives it through its menus, windows and serial line.
 * Constructing a run writes the list file and names the pseudo-terminal as COM1; Start then forks,
 * so the child inherits both. Inside the child the test's script works beside WinMain and can read
 * the program's globals, and failures come back to the parent as the exit code. The drawing
 * helpers compute pixel positions from the program's own margins and character sizes, so they
 * belong inside a script.
 */
#include "program_fixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/globals.h"
#include "app/zov1ids.h"
#include "headless_test.h"
#include "leak_check.h"
#include "terminal/termscreen.h"
#include "wpl/linked_resources.h"

namespace zovtest {

// The variable is set in the test's own process and replaces an earlier run's value. A test that
// wants another port must set it after building the run and before Start.
ProgramHost::ProgramHost() { setenv("WPL_COM1", SlavePath().c_str(), 1); }

// The wait is zero, so this takes what has already arrived; let the program act before calling it.
std::string ProgramHost::Received() {
  return Receive(SIZE_MAX, std::chrono::milliseconds(0));
}

unsigned ProgramHost::Baud() const {
  struct termios tio;
  tcgetattr(Observer(), &tio);
  static const struct {
    speed_t code;
    unsigned baud;
  } kSpeeds[] = {{B300, 300},      {B1200, 1200},   {B2400, 2400},
                 {B9600, 9600},    {B19200, 19200}, {B38400, 38400},
                 {B115200, 115200}};
  for (const auto& s : kSpeeds)
    if (s.code == cfgetospeed(&tio)) return s.baud;
  // A speed outside the table gives 0, which matches none of the rates tests expect.
  return 0;
}

ProgramRun::ProgramRun(const std::string& list) {
  dir.Write("CONTACT.LST", list);
}

void ProgramRun::Start(
    const std::function<void(Driver&)>& script,
    const std::function<void(const wpl::headless::Result&)>& checkResult) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (prepare) prepare();
    options.resources = wpl::res::LinkedResources();
    auto result = zovtest::RunHeadless(
        WinMain,
        [&](Driver& d) {
          script(d);
          // The script may have closed the program itself, and then there is no window left to
          // send Exit to.
          if (d.ProgramRunning()) {
            PostMessage(hWndMain, WM_COMMAND, IDM_EXIT, 0);
            d.Settle();
          }
        },
        options);
    // Runs in the child after WinMain is over, so its failures still count in the exit code below.
    if (checkResult) checkResult(result);
#ifdef ZOV_LEAK_CHECKER
    EXPECT_TRUE(NoLeaksFound()) << "the run left memory nothing points to";
#endif
    // _exit flushes no streams and runs no exit handlers, so the failure messages must be written
    // out first.
    fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A child killed by a signal has not exited normally, so a crash fails the test as well.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the program's run failed (see above), status " << status;
}

std::string ListOf(int n) {
  std::string list;
  for (int i = 0; i < n; i++) {
    char sz[64];
    snprintf(sz, sizeof sz, "TXT    ITEM%02d  Conference item %d\r\n", i, i);
    list += sz;
  }
  return list;
}

HWND MainWindow(Driver& d) { return d.FindWindow("Zov1", nullptr); }

void ChooseMenu(Driver& d, char chPopup, char chItem) {
  char lower = (char)tolower((unsigned char)chPopup);
  // Key codes of letters are the capitals, while the character typed is the small letter: 'O' is
  // sent as key 'O' with character 'o'.
  d.KeyWith(VK_MENU, (WORD)toupper((unsigned char)chPopup), (BYTE)lower);
  char item = (char)tolower((unsigned char)chItem);
  d.Key((WORD)toupper((unsigned char)chItem), (BYTE)item);
}

RECT EntryCell(HWND hwndMain, int i, int nRows) {
  // Entries run down a column and then on to the next, 17 cells apart: 15 for the text and 2 for
  // the gap. With 3 rows, entry 4 is in column 1, row 1. nRows must not be 0.
  int col = i / nRows;
  int row = i % nRows;
  POINT pt{xMargin + col * 17 * cxChar, yMargin + row * cyLine};
  ClientToScreen(hwndMain, &pt);
  return RECT{pt.x, pt.y, pt.x + 15 * cxChar, pt.y + cyLine};
}

bool EntryLooksMarked(Driver& d, HWND hwndMain, int i, int nRows) {
  RECT rc = EntryCell(hwndMain, i, nRows);
  int nDark = d.CountPixels(rc, RGB(0, 0, 0));
  // Marked means more than half black, since the text of an unmarked entry is black too. For a
  // cell of 120 by 16 pixels that is over 960 of 1920.
  return nDark * 2 > (rc.right - rc.left) * (rc.bottom - rc.top);
}

// A user clicks the main window before reaching for its menu.
void ChooseMainMenu(Driver& d, char chPopup, char chItem) {
  SetActiveWindow(MainWindow(d));
  d.Settle();
  ChooseMenu(d, chPopup, chItem);
}

void View(Driver& d) { ChooseMainMenu(d, 'A', 'V'); }

std::vector<HWND> Viewers(Driver& d) {
  std::vector<HWND> views;
  for (HWND h : d.TopLevelWindows()) {
    char szClass[16] = "";
    GetClassName(h, szClass, sizeof szClass);
    if (strcmp(szClass, "Zov1View") == 0 && IsWindowVisible(h))
      views.push_back(h);
  }
  return views;
}

HWND OpenTerminal(Driver& d) {
  ChooseMainMenu(d, 'T', 'S');
  HWND hTerm = d.FindWindow("Zov1Term", "IBM Host Session");
  EXPECT_TRUE(hTerm) << "no terminal window";
  return hTerm;
}

void Tick(Driver& d) { d.AdvanceClock(100); }

void TickThrough(Driver& d, size_t cb) {
  constexpr size_t kReceiveQueue = 1024;
  // Makes one tick more than the full queues in cb: 0 bytes take 1 tick, 1024 take 2 and 2500 take
  // 3.
  for (size_t n = 0; n <= cb / kReceiveQueue; n++) Tick(d);
}

std::string ScreenRow(int i) { return std::string(achScreen[i], SCREEN_COLS); }

int BlackInClient(Driver& d, HWND hwnd, const RECT& rcClient) {
  POINT pt{rcClient.left, rcClient.top};
  ClientToScreen(hwnd, &pt);
  return d.CountPixels(RECT{pt.x, pt.y, pt.x + rcClient.right - rcClient.left,
                            pt.y + rcClient.bottom - rcClient.top},
                       RGB(0, 0, 0));
}

void PaintBlackMark(HWND hwnd, const RECT& rc) {
  POINT pt{rc.left, rc.top};
  ScreenToClient(hwnd, &pt);
  // Drawing through GetDC leaves no part of the window invalid, so the mark itself doesn't cause
  // the repaint that would remove it.
  HDC hdc = GetDC(hwnd);
  PatBlt(hdc, pt.x, pt.y, rc.right - rc.left, rc.bottom - rc.top, BLACKNESS);
  ReleaseDC(hwnd, hdc);
}

int InkInCell(Driver& d, HWND hTerm, int row, int col) {
  const int x = xMargin + col * cxChar, y = yMargin + row * cyLine;
  return BlackInClient(d, hTerm, RECT{x, y, x + cxChar, y + cyLine});
}

}  // namespace zovtest
