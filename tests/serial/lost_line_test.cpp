// A line that is lost is taken again only when it is the user's line again:
// a pseudo-terminal's number handed to someone else's terminal, or a stale
// link pointing at it, is left exactly as it was, while a link its host
// made anew is taken with the settings in force.  Each test has devpts
// numbers of its own, so that the reuse of a number can be staged.
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "private_devpts.h"
#include "pty_host.h"
#include "serial/line_state.h"
#include "serial/seam.h"
#include "windows.h"

namespace {

using namespace std::chrono_literals;
using serial_test::PtyHost;
namespace fs = std::filesystem;

int Apply(const char* pszDef) {
  DCB dcb{};
  EXPECT_EQ(BuildCommDCB(pszDef, &dcb), 0) << pszDef;
  return SetCommState(&dcb);
}

// Everything the program does with its port, for a while, as fast as it can.
std::string UseThePort(std::chrono::milliseconds span) {
  std::string got;
  auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    char c;
    while (ReadComm(0, &c, 1) == 1) got += c;
    WriteComm(0, "k", 1);
    Apply("COM1:2400,E,7");
    SetCommBreak(0);
    ClearCommBreak(0);
    GetCommError(0, nullptr);
    std::this_thread::sleep_for(1ms);
  }
  return got;
}

// What someone else's terminal looks like from outside: its modes, whether
// it is locked or held exclusively, and the bytes waiting in it.
struct TerminalLook {
  termios modes{};
  bool fLockFree = false;
  int exclusive = -1;
  int queued = -1;

  static TerminalLook Of(const PtyHost& pty) {
    TerminalLook look;
    tcgetattr(pty.Observer(), &look.modes);
    look.fLockFree = flock(pty.Observer(), LOCK_EX | LOCK_NB) == 0;
    if (look.fLockFree) flock(pty.Observer(), LOCK_UN);
    ioctl(pty.Observer(), TIOCGEXCL, &look.exclusive);
    look.queued = pty.SlaveInputQueued();
    return look;
  }
};

void ExpectUnchanged(const TerminalLook& before, const TerminalLook& after) {
  EXPECT_EQ(std::memcmp(&before.modes, &after.modes, sizeof before.modes), 0)
      << "its modes changed";
  EXPECT_EQ(cfgetospeed(&after.modes), cfgetospeed(&before.modes));
  EXPECT_TRUE(after.fLockFree) << "it was locked";
  EXPECT_EQ(after.exclusive, 0) << "it was made exclusive";
  EXPECT_EQ(after.queued, before.queued) << "its input was read";
}

class LostLine : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!serial_test::EnterPrivateDevpts(&why)) GTEST_SKIP() << why;
    dir_ =
        fs::temp_directory_path() / ("lost-line-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    wpl::serial::SetReopenInterval(0ms);
    line_ = std::make_unique<PtyHost>();
  }
  void TearDown() override {
    CloseComm(0);
    wpl::serial::SetReopenInterval(1000ms);
    unsetenv("WPL_COM1");
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // COM1 opened on `path` at 2400 7E1 and the user's host gone: the line
  // is lost, and the user types on.
  void OpenThenLose(const std::string& path) {
    setenv("WPL_COM1", path.c_str(), 1);
    ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
    ASSERT_EQ(Apply("COM1:2400,E,7"), 0);
    line_.reset();
    char c;
    EXPECT_EQ(ReadComm(0, &c, 1), 0);
    EXPECT_EQ(wpl::serial::PortLineState(0), wpl::serial::LineState::kLost);
    EXPECT_EQ(WriteComm(0, "typed", 5), 0);
  }

  // Someone opens a terminal and gets the number the line had, at
  // 38400 baud with its own input waiting.
  std::unique_ptr<PtyHost> OtherTerminal(const std::string& oldNumber) {
    auto other = std::make_unique<PtyHost>();
    EXPECT_EQ(other->SlavePath(), oldNumber) << "the number was not reused";
    EXPECT_EQ(other->Send("ls\r"), 3u);
    EXPECT_TRUE(other->WaitSlaveInput(3));
    // A terminal in its first modes echoes what it is given.
    EXPECT_EQ(other->Receive(4), "ls\r\n");
    return other;
  }

  void MakeLink(const fs::path& link, const std::string& target) {
    fs::path fresh = link.string() + ".new";
    fs::create_symlink(target, fresh);
    fs::rename(fresh, link);
  }

  fs::path dir_;
  std::unique_ptr<PtyHost> line_;
};

// The number a lost pseudo-terminal had goes to the next terminal anyone
// opens; by its own path or through the link left behind, that terminal is
// not the line.
TEST_F(LostLine, AnotherTerminalWithTheOldNumberIsLeftAlone) {
  struct Case {
    const char* pszName;
    bool fViaLink;
    const char* pszSaid;
  };
  for (const Case& c :
       {Case{"by its own path", false, "a pseudo-terminal does not come back"},
        Case{"through a stale link", true, "another program's"}}) {
    SCOPED_TRACE(c.pszName);
    if (!line_) line_ = std::make_unique<PtyHost>();
    std::string number = line_->SlavePath();
    fs::path link = dir_ / "host-tty";
    fs::remove(link);
    if (c.fViaLink) fs::create_symlink(number, link);

    testing::internal::CaptureStderr();
    OpenThenLose(c.fViaLink ? link.string() : number);
    std::unique_ptr<PtyHost> other = OtherTerminal(number);
    TerminalLook before = TerminalLook::Of(*other);
    std::string got = UseThePort(300ms);
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(got, "") << "its input reached the program";
    ExpectUnchanged(before, TerminalLook::Of(*other));
    EXPECT_EQ(other->Receive(1, 100ms), "") << "bytes were sent to it";
    EXPECT_EQ(wpl::serial::PortLineState(0), wpl::serial::LineState::kLost);
    EXPECT_NE(err.find(c.pszSaid), std::string::npos) << err;
    EXPECT_EQ(err.find(c.pszSaid), err.rfind(c.pszSaid)) << "said again\n"
                                                         << err;
    EXPECT_EQ(err.find("back; settings"), std::string::npos) << err;
    EXPECT_EQ(CloseComm(0), 0);
  }
}

// The README's recipe: socat makes the link to its pseudo-terminal, and a
// host that is started again makes it anew, even while a stranger's
// terminal holds the number the old link pointed at.
TEST_F(LostLine, LinkMadeAnewBySocatIsTakenWithTheSettingsInForce) {
  std::string number = line_->SlavePath();
  fs::path link = dir_ / "host-tty";
  fs::create_symlink(number, link);
  testing::internal::CaptureStderr();
  OpenThenLose(link.string());
  std::unique_ptr<PtyHost> other = OtherTerminal(number);
  TerminalLook before = TerminalLook::Of(*other);
  UseThePort(50ms);

  // The host ended the way socat does, taking its link along, and a new
  // one starts; its far side is the test's end of the line.
  fs::remove(link);
  fs::path far = dir_ / "far-tty";
  pid_t socat = fork();
  ASSERT_GE(socat, 0);
  if (socat == 0) {
    std::string near = "pty,link=" + link.string() + ",raw,echo=0";
    std::string farEnd = "pty,link=" + far.string() + ",raw,echo=0";
    execlp("socat", "socat", near.c_str(), farEnd.c_str(), nullptr);
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!(fs::is_symlink(link) && fs::is_symlink(far)) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(fs::is_symlink(link) && fs::is_symlink(far)) << "no socat";
  int farFd = open(far.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(farFd, 0);

  ASSERT_EQ(write(farFd, "hello", 5), 5);
  std::string got;
  deadline = std::chrono::steady_clock::now() + 10s;
  while (got.size() < 5 && std::chrono::steady_clock::now() < deadline) {
    char c;
    while (ReadComm(0, &c, 1) == 1) got += c;
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(got, "hello");
  EXPECT_EQ(wpl::serial::PortLineState(0), wpl::serial::LineState::kOpen);
  termios t{};
  int lineFd = open(link.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(lineFd, 0);
  ASSERT_EQ(tcgetattr(lineFd, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B2400);
  close(lineFd);

  // Only what is typed now goes out: what was typed while the line was
  // lost is gone.
  ASSERT_EQ(WriteComm(0, "now", 3), 3);
  std::string sent;
  deadline = std::chrono::steady_clock::now() + 10s;
  while (sent.size() < 3 && std::chrono::steady_clock::now() < deadline) {
    char buf[64];
    ssize_t r = read(farFd, buf, sizeof buf);
    if (r > 0) sent.append(buf, size_t(r));
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(sent, "now");
  std::string err = testing::internal::GetCapturedStderr();
  ExpectUnchanged(before, TerminalLook::Of(*other));
  EXPECT_EQ(other->Receive(1, 100ms), "");

  const std::string dropped = "typed while the line is lost is dropped";
  EXPECT_NE(err.find(dropped), std::string::npos) << err;
  EXPECT_EQ(err.find(dropped), err.rfind(dropped)) << err;
  EXPECT_NE(err.find("back; settings applied again"), std::string::npos) << err;
  close(farFd);
  kill(socat, SIGTERM);
  waitpid(socat, nullptr, 0);
}

}  // namespace
