#include "program_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/globals.h"
#include "res/linked_resources.h"

namespace zovtest {

PtyHost::PtyHost() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  grantpt(master_);
  unlockpt(master_);
  slave_ = ptsname(master_);
  slave_fd_ = open(slave_.c_str(), O_RDWR | O_NOCTTY);
  struct termios tio;
  tcgetattr(slave_fd_, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave_fd_, TCSANOW, &tio);
  setenv("WPL_COM1", slave_.c_str(), 1);
}

PtyHost::~PtyHost() {
  close(slave_fd_);
  close(master_);
}

void PtyHost::Send(const std::string& bytes) const {
  ASSERT_EQ(write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size());
}

std::string PtyHost::Received() const {
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(master_, buf, sizeof buf)) > 0) out.append(buf, n);
  return out;
}

unsigned PtyHost::Baud() const {
  struct termios tio;
  tcgetattr(slave_fd_, &tio);
  switch (cfgetospeed(&tio)) {
    case B300:
      return 300;
    case B1200:
      return 1200;
    case B2400:
      return 2400;
    case B9600:
      return 9600;
    case B19200:
      return 19200;
    default:
      return 0;
  }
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

void RunProgram(
    const std::function<void(Driver&)>& script,
    const std::function<void(const wpl::headless::Result&)>& checkResult) {
  fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    wpl::headless::Options options;
    options.resources = wpl::res::LinkedResources();
    wpl::headless::Result result = wpl::headless::Run(WinMain, script, options);
    if (checkResult) checkResult(result);
    fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the program's run failed (see above), status " << status;
}

void ChooseMenu(Driver& d, char chPopup, char chItem) {
  char lower = (char)tolower((unsigned char)chPopup);
  d.KeyWith(VK_MENU, (WORD)toupper((unsigned char)chPopup), (BYTE)lower);
  char item = (char)tolower((unsigned char)chItem);
  d.Key((WORD)toupper((unsigned char)chItem), (BYTE)item);
}

RECT EntryCell(HWND hwndMain, int i, int nRows) {
  int col = i / nRows;
  int row = i % nRows;
  POINT pt{xMargin + col * 17 * cxChar, yMargin + row * cyLine};
  ClientToScreen(hwndMain, &pt);
  return RECT{pt.x, pt.y, pt.x + 15 * cxChar, pt.y + cyLine};
}

bool EntryLooksMarked(Driver& d, HWND hwndMain, int i, int nRows) {
  RECT rc = EntryCell(hwndMain, i, nRows);
  int nDark = d.CountPixels(rc, RGB(0, 0, 0));
  return nDark * 2 > (rc.right - rc.left) * (rc.bottom - rc.top);
}

}  // namespace zovtest
