// Running the real program on the headless desktop, as a user would: in a
// folder of its own, with its port on a pseudo-terminal whose other end the
// test plays as the host; the windows it opens, as a user opens and sees
// them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pty_host.h"
#include "test_support.h"
#include "windows.h"
#include "wpl/headless.h"

namespace zovtest {

// The host's end of the program's serial line, made the program's COM1.
class ProgramHost : public serial_test::PtyHost {
 public:
  ProgramHost();
  // Everything the program has sent since the last call.
  std::string Received();
  // The line's speed as the program left it (tcgetattr, as stty shows).
  unsigned Baud() const;
};

// One run of the program in a fresh folder holding CONTACT.LST, with the
// host on a pseudo-terminal.  The test may write more files first.
class ProgramRun {
 public:
  // Without a list: the folder has no CONTACT.LST.
  ProgramRun() = default;
  explicit ProgramRun(const std::string& list);
  // Runs WinMain with the script in a child process, so that every run
  // starts from the program's initial state as a new process does.
  // Failures inside the child are reported there and fail the test.  A
  // program still running when the script ends is ended with Exit.
  void Start(const std::function<void(Driver&)>& script,
             const std::function<void(const wpl::headless::Result&)>&
                 checkResult = nullptr);

  TempDir dir;
  ProgramHost host;
  // When set, runs in the child before the program starts: for what must
  // belong to the program's process alone (a line whose host end hangs up
  // when the script closes it, a user without privileges).
  std::function<void()> prepare;
  // The desktop the program runs on; its resources are always the
  // program's own.
  wpl::headless::Options options;
};

// A list file of n entries named "TXT    ITEMnn" with descriptions.
std::string ListOf(int n);

HWND MainWindow(Driver& d);

// Chooses a menu item with the keyboard as a user does: Alt and the
// popup's mnemonic, then the item's mnemonic.
void ChooseMenu(Driver& d, char chPopup, char chItem);
// The same in the main window, made active first.
void ChooseMainMenu(Driver& d, char chPopup, char chItem);

// The screen rectangle of list entry i's 15 cells, with the layout the
// program uses for a window whose columns hold nRows entries.
RECT EntryCell(HWND hwndMain, int i, int nRows);
// Whether the entry's cells are drawn marked (dark background).
bool EntryLooksMarked(Driver& d, HWND hwndMain, int i, int nRows);

// Black pixels in a rectangle of the window's client area.
int BlackInClient(Driver& d, HWND hwnd, const RECT& rcClient);
// Paints the screen rectangle rc of the window black through its own DC:
// a mark that only a repaint of that part takes away.
void PaintBlackMark(HWND hwnd, const RECT& rc);

// "View" from the Actions menu, with the main window active.
void View(Driver& d);
// The viewer windows shown on the desktop.
std::vector<HWND> Viewers(Driver& d);

// "Session" from the Terminal menu, with the main window active; the
// terminal window it opened.
HWND OpenTerminal(Driver& d);
// One tick of the terminal's timer.
void Tick(Driver& d);
// As many ticks as take `cb` bytes the host has sent: each tick takes at
// most what the program's receive queue (1024 bytes) holds.
void TickThrough(Driver& d, size_t cb);
// Row i of the terminal's screen, its 80 characters.
std::string ScreenRow(int i);
// Dark pixels of the cell at (row, col) of the terminal's client area.
int InkInCell(Driver& d, HWND hTerm, int row, int col);

}  // namespace zovtest
