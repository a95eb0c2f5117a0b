// Faults of a real serial line under the running program: a device that is
// pulled out and put back, a line that never drains, a device held by
// another program and one the user may not open.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/globals.h"
#include "app/zov1ids.h"
#include "cpu_time.h"
#include "fault_fixture.h"
#include "list/entrylist.h"
#include "serial/seam.h"
#include "terminal/termscreen.h"

namespace zovtest {
namespace {

void SetSpeed(Driver& d, const char* pszSpeed) {
  ChooseMenu(d, 'T', 'C');
  HWND hDlg = d.FindWindow(nullptr, "Configure Communications");
  ASSERT_TRUE(hDlg);
  SetDlgItemText(hDlg, IDD_SPEED, pszSpeed);
  d.Key(VK_RETURN, '\r');
  ASSERT_FALSE(IsWindow(hDlg));
}

// The adapter is pulled out in the middle of a session and plugged in again.
TEST(SerialFaults, APulledDeviceLeavesTheTerminalUsableAndComesBack) {
  ProgramRun run(ListOf(2));
  std::string path = run.dir.Path() + "/ttyUSB0";
  // The line's host end must belong to the program's process alone, or
  // closing it would not hang the line up.
  std::optional<ReplugLine> line;
  run.prepare = [&] {
    line.emplace(path);
    setenv("WPL_COM1", path.c_str(), 1);
  };
  run.Start([&](Driver& d) {
    // Looked for again at every call, so that the test needs no real time.
    wpl::serial::SetReopenInterval(std::chrono::milliseconds(0));
    HWND hTerm = OpenTerminal(d);
    line->Host().Send("\033[1;1Hbefore");
    Tick(d);
    ASSERT_EQ(ScreenRow(0).substr(0, 6), "before");
    // The host window says how the line is, for a user without stderr.
    EXPECT_EQ(d.HostTitle(), "Orvane Test Application");

    line->Unplug();
    Tick(d);
    char ch;
    EXPECT_EQ(ReadComm(nCid, &ch, 1), 0);
    EXPECT_EQ(d.HostTitle(), "Orvane Test Application - COM1 lost");

    // Nothing spins while the device is away.
    double cpuBefore = CpuSeconds();
    for (int i = 0; i < 100; i++) Tick(d);
    EXPECT_LT(CpuSeconds() - cpuBefore, 0.25) << "CPU seconds for 100 ticks";

    // The window and the program go on: typing, repainting, closing and
    // opening the terminal, changing the settings.
    d.Type("away");
    InvalidateRect(hTerm, NULL, TRUE);
    d.Settle();
    EXPECT_GT(InkInCell(d, hTerm, 0, 0), 0);
    d.KeyWith(VK_MENU, VK_F4);
    ASSERT_FALSE(IsWindow(hTerm));
    SetSpeed(d, "9600");
    hTerm = OpenTerminal(d);
    EXPECT_EQ(ScreenRow(0).substr(0, 6), "before");
    ExpectScreenSound("while away");

    line->Replug();
    Tick(d);
    termios tio;
    ASSERT_EQ(tcgetattr(line->Host().Observer(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B9600) << "the last settings, applied again";
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode";
    line->Host().Send("\033[2;1Hafter");
    Tick(d);
    EXPECT_EQ(ScreenRow(1).substr(0, 5), "after");
    EXPECT_EQ(d.HostTitle(), "Orvane Test Application");
    d.Type("back");
    // What was typed while the device was away was meant for the line that
    // was, not for whatever turned up later: it is gone.
    EXPECT_EQ(line->Host().Receive(8, std::chrono::milliseconds(500)), "back");
  });
}

// Nothing reads the line without a terminal window, yet the host window's
// title shows within a second that it went.
TEST(SerialFaults, ALostLineShowsInTheTitleWithoutATerminalWindow) {
  ProgramRun run(ListOf(2));
  std::string path = run.dir.Path() + "/ttyUSB0";
  std::optional<ReplugLine> line;
  run.prepare = [&] {
    line.emplace(path);
    setenv("WPL_COM1", path.c_str(), 1);
  };
  run.Start([&](Driver& d) {
    EXPECT_EQ(d.HostTitle(), "Orvane Test Application");
    line->Unplug();
    d.AdvanceClock(1000);
    EXPECT_EQ(d.HostTitle(), "Orvane Test Application - COM1 lost");
  });
}

// A line the host has stopped reading: earlier output fills it, then keys
// typed one at a time fill the program's queue until it drops one.
// `fdEarlier` is a descriptor of the line opened before the program took
// the device for itself.
struct FullLine {
  std::string earlier;   // what filled the line
  std::string accepted;  // the keys the program took
};

void FillTheLine(Driver& d, int fdEarlier, FullLine* pLine) {
  for (std::string chunk(4096, '#');;) {
    ssize_t n = write(fdEarlier, chunk.data(), chunk.size());
    if (n <= 0) break;
    pLine->earlier.append(size_t(n), '#');
  }
  // Numbers, so that a lost or repeated stretch shows in what arrives.
  std::string numbers;
  for (int i = 0; numbers.size() < 64 * 1024; i++)
    numbers += std::to_string(i) + " ";
  COMSTAT stat;
  for (char ch : numbers) {
    d.Type(std::string(1, ch));
    if (GetCommError(nCid, &stat) & CE_TXFULL) break;
    pLine->accepted += ch;
  }
  ASSERT_LT(pLine->accepted.size(), numbers.size()) << "the line never filled";
  EXPECT_EQ(stat.cbOutQue, 1024) << "the program's queue, full";
}

int OpenForEarlierOutput(ProgramRun& run) {
  int fd = open(run.host.SlavePath().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  EXPECT_GE(fd, 0);
  return fd;
}

// The host stops reading: the line fills up and stays full.
TEST(SerialFaults, ALineThatDoesNotDrainNeverBlocksTheProgram) {
  ProgramRun run(ListOf(2));
  int fdEarlier = OpenForEarlierOutput(run);
  run.Start([&](Driver& d) {
    OpenTerminal(d);
    FullLine line;
    ASSERT_NO_FATAL_FAILURE(FillTheLine(d, fdEarlier, &line));

    // Reading goes on while writing is stuck.
    run.host.Send("\033[1;1Hread");
    Tick(d);
    EXPECT_EQ(ScreenRow(0).substr(0, 4), "read");

    // The host reads at last: everything accepted arrives, in order, the
    // bytes the line held first and the program's queue after them.  While
    // the program still queues bytes, the line is full and has some to give.
    std::string got;
    COMSTAT stat;
    GetCommError(nCid, &stat);
    for (int i = 0; i < 1000 && stat.cbOutQue > 0; i++) {
      got += run.host.Receive(1);
      Tick(d);
      GetCommError(nCid, &stat);
    }
    ASSERT_EQ(stat.cbOutQue, 0);
    d.Type("done");
    while (!got.ends_with("done")) {
      std::string more = run.host.Receive(1);
      ASSERT_FALSE(more.empty()) << "the end never came";
      got += more;
    }
    ASSERT_EQ(got.substr(0, line.earlier.size()), line.earlier);
    EXPECT_EQ(got.substr(line.earlier.size()), line.accepted + "done");
  });
  close(fdEarlier);
}

// Closing the port does not wait for a line that never drains.
TEST(SerialFaults, ExitWithAFullLineEndsAtOnce) {
  ProgramRun run(ListOf(2));
  int fdEarlier = OpenForEarlierOutput(run);
  run.Start(
      [&](Driver& d) {
        OpenTerminal(d);
        FullLine line;
        ASSERT_NO_FATAL_FAILURE(FillTheLine(d, fdEarlier, &line));
        ChooseMainMenu(d, 'C', 'X');
        EXPECT_FALSE(d.ProgramRunning());
      },
      [](const wpl::headless::Result& result) {
        EXPECT_EQ(result.outcome, wpl::headless::Outcome::Returned);
      });
  close(fdEarlier);
}

// The box a user sees when the port cannot be had, and a program that
// runs on without it: the list is there and the terminal opens and reads
// nothing.
void ExpectRunsWithoutThePort(Driver& d, int nCode, ProgramHost& host) {
  auto box = TopMessageBox(d);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Error opening COM1");
  EXPECT_EQ(box->text, "OpenComm returned " + std::to_string(nCode));
  EXPECT_EQ(box->icon, "#32515");
  d.Key(VK_RETURN, '\r');
  EXPECT_FALSE(TopMessageBox(d));
  EXPECT_EQ(d.HostTitle(), "Orvane Test Application - no line");
  EXPECT_EQ(nCid, nCode);
  EXPECT_EQ(nEntries, 2);
  HWND hTerm = OpenTerminal(d);
  host.Send("\033[1;1Hunseen");
  Tick(d);
  EXPECT_EQ(ScreenRow(0), std::string(SCREEN_COLS, ' '));
  d.Type("x");
  d.Key(VK_F1);
  d.KeyWith(VK_CONTROL, VK_PRIOR);
  Tick(d);
  Tick(d);
  EXPECT_TRUE(IsWindow(hTerm));
}

// Root opens any device whatever its mode or exclusive flag: a run as root
// is made a run as nobody, with the folder and list readable for it.
void RunAsUser(ProgramRun& run) {
  if (geteuid() != 0) return;
  chmod(run.dir.Path().c_str(), 0755);
  chmod((run.dir.Path() + "/CONTACT.LST").c_str(), 0644);
  run.prepare = [] {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
      ADD_FAILURE() << "cannot run as nobody";
  };
}

// Serial programs take a line with flock, as this one does, or with the
// terminal's exclusive flag alone.
TEST(SerialFaults, ADeviceHeldByAnotherProgramIsReportedWithItsNumber) {
  for (bool fExclusiveFlag : {false, true}) {
    SCOPED_TRACE(fExclusiveFlag ? "TIOCEXCL" : "flock");
    ProgramRun run(ListOf(2));
    const char* pszPath = run.host.SlavePath().c_str();
    int fdOther = open(pszPath, O_RDWR | O_NOCTTY);
    ASSERT_GE(fdOther, 0);
    if (fExclusiveFlag) {
      ASSERT_EQ(ioctl(fdOther, TIOCEXCL), 0);
      chmod(pszPath, 0666);
      RunAsUser(run);
    } else {
      ASSERT_EQ(flock(fdOther, LOCK_EX | LOCK_NB), 0);
    }
    run.Start(
        [&](Driver& d) { ExpectRunsWithoutThePort(d, IE_OPEN, run.host); });
    if (!fExclusiveFlag) {
      // The other program still has it.
      int fdProbe = open(pszPath, O_RDWR | O_NOCTTY);
      EXPECT_NE(flock(fdProbe, LOCK_EX | LOCK_NB), 0);
      close(fdProbe);
    }
    close(fdOther);
  }
}

TEST(SerialFaults, ADeviceWithoutPermissionIsReportedWithItsNumber) {
  ProgramRun run(ListOf(2));
  ASSERT_EQ(chmod(run.host.SlavePath().c_str(), 0), 0);
  RunAsUser(run);
  run.Start(
      [&](Driver& d) { ExpectRunsWithoutThePort(d, IE_NOPEN, run.host); });
}

}  // namespace
}  // namespace zovtest
