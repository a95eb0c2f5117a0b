// Running the real program on the headless desktop, as a user would: in a
// folder of its own, with its port on a pseudo-terminal whose other end the
// test plays as the host.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"
#include "windows.h"
#include "wpl/headless.h"

namespace zovtest {

// The host's end of the program's serial line.
class PtyHost {
 public:
  PtyHost();
  ~PtyHost();
  PtyHost(const PtyHost&) = delete;
  PtyHost& operator=(const PtyHost&) = delete;
  const std::string& SlavePath() const { return slave_; }
  void Send(const std::string& bytes) const;
  // Everything the program has sent since the last call.
  std::string Received() const;
  // The line settings as the program left them (tcgetattr on the slave).
  unsigned Baud() const;

 private:
  int master_ = -1;
  int slave_fd_ = -1;  // held so the line never hangs up between opens
  std::string slave_;
};

// A list file of n entries named "TXT    ITEMnn" with descriptions.
std::string ListOf(int n);

// Runs the program's WinMain with the script in a child process, so that
// every run starts from the program's initial state as a new process does.
// Failures inside the child are reported by gtest there and fail the test.
void RunProgram(const std::function<void(Driver&)>& script,
                const std::function<void(const wpl::headless::Result&)>&
                    checkResult = nullptr);

// Chooses a menu item with the keyboard as a user does: Alt and the
// popup's mnemonic, then the item's mnemonic.
void ChooseMenu(Driver& d, char chPopup, char chItem);

// The screen rectangle of list entry i's 15 cells, with the layout the
// program uses for a window whose columns hold nRows entries.
RECT EntryCell(HWND hwndMain, int i, int nRows);
// Whether the entry's cells are drawn marked (dark background).
bool EntryLooksMarked(Driver& d, HWND hwndMain, int i, int nRows);

}  // namespace zovtest
