// The serial functions on pseudo-terminals, with the test as the host on
// the master side.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cpu_time.h"
#include "pty_host.h"
#include "serial/line_state.h"
#include "serial/seam.h"
#include "windows.h"

namespace {

using namespace std::chrono_literals;
using serial_test::PtyHost;
using zovtest::CpuSeconds;

// Test data in which loss, doubling and reordering show. It also runs through the control
// characters, such as 0x03, 0x11 and 0x13, which a terminal left in its usual mode would act on
// instead of passing on.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + i / 251) & 0xFF);
  return s;
}

// The port is the one named in `pszDef`, carried in the block. The result says whether the block
// was accepted, not whether the device kept every setting; that goes to stderr.
int Apply(const char* pszDef) {
  DCB dcb{};
  EXPECT_EQ(BuildCommDCB(pszDef, &dcb), 0) << pszDef;
  return SetCommState(&dcb);
}

// Reads one byte per call, as the terminal does, until `n` bytes are in
// or `bound` passes; waits on the slave's input between calls.
std::string ReadComm1(const PtyHost& host, int nCid, size_t n,
                      std::chrono::milliseconds bound = 5000ms) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  std::string got;
  while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
    char c;
    if (ReadComm(nCid, &c, 1) == 1) {
      got += c;
      // Goes straight to the next byte while the port still has some, since bytes in its own queue
      // no longer show in the poll below.
      continue;
    }
    pollfd pfd{host.Observer(), POLLIN, 0};
    // Waits at most 100 ms at a time, so the deadline is looked at again even if no input comes.
    poll(&pfd, 1, 100);
  }
  return got;
}

// gtest builds a new fixture for each test, so each one starts on a pseudo-terminal of its own,
// with COM1 pointing at it and COM2 unset.
class SerialPort : public testing::Test {
 protected:
  void SetUp() override {
    setenv("WPL_COM1", host_.SlavePath().c_str(), 1);
    unsetenv("WPL_COM2");
  }
  // Runs before `host_` is destroyed, so the port is closed while its device still exists. The
  // interval and the break function hold for the whole process and would otherwise reach into the
  // next test.
  void TearDown() override {
    CloseComm(0);
    CloseComm(1);
    wpl::serial::SetReopenInterval(1000ms);
    wpl::serial::SetBreakControl(nullptr);
    unsetenv("WPL_COM1");
    unsetenv("WPL_COM2");
  }

  PtyHost host_;
};

TEST_F(SerialPort, OpenAndSetLeaveTheSlaveAt2400AndReportWhatItRefused) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  testing::internal::CaptureStderr();
  // Returns 0 although the device keeps neither 7 bits nor parity: a setting that was not taken is
  // reported, not treated as a failure.
  EXPECT_EQ(Apply("COM1:2400,E,7"), 0);
  std::string err = testing::internal::GetCapturedStderr();

  termios t{};
  // The settings belong to the terminal, not to a descriptor, so the observer sees what the port
  // has set.
  ASSERT_EQ(tcgetattr(host_.Observer(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B2400);
  EXPECT_EQ(cfgetispeed(&t), B2400);
  // Raw mode: no line editing, no echo, no signals from control characters and no rewriting of
  // output. CLOCAL makes the line ignore the modem's carrier.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
  EXPECT_EQ(t.c_cc[VMIN], 1);

  // A pseudo-terminal keeps eight bits without parity, and says nothing.
  std::string prefix = "wpl: COM1 (" + host_.SlavePath() + "): ";
  EXPECT_EQ(err, prefix +
                     "setting not taken: 7 data bits (the device has 8)\n" +
                     prefix +
                     "setting not taken: even parity (the device has no "
                     "parity)\n");
}

TEST_F(SerialPort, SettingsAtTheLinesOwnSpeedAreTakenAndWhatWasKeptReported) {
  // A host program that has already set its line to 2400, as the
  // demonstration host does.
  termios t{};
  ASSERT_EQ(tcgetattr(host_.Observer(), &t), 0);
  // Sets both directions in the block only; the tcsetattr that follows brings it to the device.
  cfsetspeed(&t, B2400);
  ASSERT_EQ(tcsetattr(host_.Observer(), TCSANOW, &t), 0);
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  testing::internal::CaptureStderr();
  // The speed needs no change this time, but the other modes still have to be set and the same two
  // refusals reported.
  EXPECT_EQ(Apply("COM1:2400,E,7"), 0);
  std::string err = testing::internal::GetCapturedStderr();

  ASSERT_EQ(tcgetattr(host_.Observer(), &t), 0);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
  std::string prefix = "wpl: COM1 (" + host_.SlavePath() + "): ";
  EXPECT_EQ(err, prefix +
                     "setting not taken: 7 data bits (the device has 8)\n" +
                     prefix +
                     "setting not taken: even parity (the device has no "
                     "parity)\n");
}

TEST_F(SerialPort, BytesCrossBothWaysUntranslated) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:9600,n,8"), 0);
  // A terminal in its usual mode would change or swallow many of these: CR and LF, 0x03 as
  // interrupt, 0x11 and 0x13 as flow control. The length is given because of the zero byte.
  const std::string fromHost("ATZ\r\n\x00\x03\x11\x13\x7f\xff", 11);
  ASSERT_EQ(host_.Send(fromHost), fromHost.size());
  EXPECT_EQ(ReadComm1(host_, 0, fromHost.size()), fromHost);

  const std::string toHost("hello\r\n\x00\x04\x11\xfe", 11);
  EXPECT_EQ(WriteComm(0, toHost.data(), int(toHost.size())),
            int(toHost.size()));
  EXPECT_EQ(host_.Receive(toHost.size()), toHost);
}

TEST_F(SerialPort, OneByteReadTakesAllThatWaitsInOneGo) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  const std::string data = Pattern(100);
  ASSERT_EQ(host_.Send(data), data.size());
  // All 100 bytes must be in the slave's queue first, or the single read below could find only
  // some of them.
  ASSERT_TRUE(host_.WaitSlaveInput(100));

  char c = 0;
  ASSERT_EQ(ReadComm(0, &c, 1), 1);
  EXPECT_EQ(c, data[0]);
  // The caller got one byte, but the port emptied the device: 1 delivered and 99 in its own queue
  // make up the 100.
  EXPECT_EQ(host_.SlaveInputQueued(), 0);
  COMSTAT stat{};
  EXPECT_EQ(GetCommError(0, &stat), 0);
  EXPECT_EQ(stat.cbInQue, 99);

  std::string rest;
  while (ReadComm(0, &c, 1) == 1) rest += c;
  EXPECT_EQ(rest, data.substr(1));
}

TEST_F(SerialPort, SixtyFourKibibytesArriveWholeAndInOrder) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:2400,E,7"), 0);
  const std::string data = Pattern(64 * 1024);
  std::string got;
  size_t sent = 0;
  auto deadline = std::chrono::steady_clock::now() + 30s;
  while (got.size() < data.size() &&
         std::chrono::steady_clock::now() < deadline) {
    // Sending and reading take turns on one thread. Send takes only what fits, so `sent` grows by
    // what really went, and the rest waits until reading has made room.
    if (sent < data.size())
      sent += host_.Send(std::string_view(data).substr(sent));
    char c;
    while (ReadComm(0, &c, 1) == 1) got += c;
    // Leaves before the poll, which would otherwise wait up to 100 ms for input that is no longer
    // due.
    if (got.size() == data.size()) break;
    // Wait for more input, or for room to send more.
    pollfd pfd[2] = {{host_.Observer(), POLLIN, 0},
                     {host_.Master(), POLLOUT, 0}};
    // The master is watched only while something is left to send. Once all is sent it would be
    // writable all the time, and the loop would spin.
    poll(pfd, sent < data.size() ? 2 : 1, 100);
  }
  EXPECT_EQ(got.size(), data.size());
  EXPECT_TRUE(got == data) << "bytes lost, doubled or out of order";
}

TEST_F(SerialPort, HostGoneReadsNothingWithoutSpinning) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(host_.Send("ab"), 2u);
  ASSERT_TRUE(host_.WaitSlaveInput(2));
  char c = 0;
  // This read takes both bytes from the device, which leaves "b" in the port's own queue, out of
  // reach of the hang-up.
  ASSERT_EQ(ReadComm(0, &c, 1), 1);
  EXPECT_EQ(c, 'a');

  host_.CloseMaster();
  testing::internal::CaptureStderr();
  // What arrived before the hang-up is still delivered, then nothing.
  ASSERT_EQ(ReadComm(0, &c, 1), 1);
  EXPECT_EQ(c, 'b');
  // Measures processor time rather than elapsed time, so a busy machine does not fail the test.
  double before = CpuSeconds();
  int nDelivered = 0;
  for (int i = 0; i < 10000; ++i) nDelivered += ReadComm(0, &c, 1);
  double used = CpuSeconds() - before;
  EXPECT_EQ(WriteComm(0, "x", 1), 0);
  EXPECT_EQ(WriteComm(0, "y", 1), 0);
  std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(nDelivered, 0);
  const std::string dropped = "typed while the line is lost is dropped";
  EXPECT_NE(err.find(dropped), std::string::npos) << err;
  // First and last place found being the same means that the message came once, although two
  // writes were dropped.
  EXPECT_EQ(err.find(dropped), err.rfind(dropped)) << err;
  EXPECT_LT(used, 0.1) << "10,000 reads of a hung-up line took " << used
                       << " s of processor time";
  EXPECT_NE(err.find("device lost"), std::string::npos) << err;
  EXPECT_EQ(err.find("device lost"), err.rfind("device lost")) << err;
}

// Nothing reads the line (no terminal window): its state still shows the
// hang-up, and what the queue held is kept for the reader.
TEST_F(SerialPort, HangUpNobodyReadIsSeenAndTheQueueIsKept) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  EXPECT_EQ(wpl::serial::PortLineState(0), wpl::serial::LineState::kOpen);
  ASSERT_EQ(host_.Send("abc"), 3u);
  ASSERT_TRUE(host_.WaitSlaveInput(3));
  char c = 0;
  ASSERT_EQ(ReadComm(0, &c, 1), 1);
  EXPECT_EQ(c, 'a');
  host_.CloseMaster();
  testing::internal::CaptureStderr();
  wpl::serial::LineState state = wpl::serial::LineState::kOpen;
  // The hang-up may take more than one look to show; three are allowed, and the loop stops at the
  // first that no longer says open.
  for (int i = 0; i < 3 && state == wpl::serial::LineState::kOpen; ++i)
    state = wpl::serial::PortLineState(0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(state, wpl::serial::LineState::kLost);
  EXPECT_NE(err.find("device lost"), std::string::npos) << err;
  // The loss does not empty the queue: the two bytes left from the first read are still delivered,
  // and then nothing.
  EXPECT_EQ(ReadComm1(host_, 0, 2, 500ms), "bc");
  EXPECT_EQ(ReadComm(0, &c, 1), 0);
}

// Under a message loop a read that met the device stands for the look for a
// hang-up, for that turn and the next.  Whether the terminal goes on reading
// or stops, the hang-up shows within a few turns.
TEST_F(SerialPort, HangUpShowsWithinTurnsWhetherReadsGoOnOrStop) {
  // Static, so that the lambda can read it without a capture and still be passed as a plain
  // function.
  static uint64_t turn = 0;
  wpl::serial::SetLoopTurns([] { return turn; });
  // The first pass goes on reading after the hang-up, the second only asks for the state. Each has
  // its own pseudo-terminal, because the hang-up uses one up.
  for (const bool fReading : {true, false}) {
    PtyHost host;
    setenv("WPL_COM1", host.SlavePath().c_str(), 1);
    ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
    char c = 0;
    ++turn;
    // This read meets the device in the current turn, so the hang-up that follows falls in the
    // time when a read stands for the look.
    EXPECT_EQ(ReadComm(0, &c, 1), 0);
    EXPECT_EQ(wpl::serial::PortLineState(0), wpl::serial::LineState::kOpen);
    host.CloseMaster();
    testing::internal::CaptureStderr();
    wpl::serial::LineState state = wpl::serial::LineState::kOpen;
    for (int i = 0; i < 3 && state == wpl::serial::LineState::kOpen; ++i) {
      // Each look gets a turn of its own. In a turn that never moved on, the earlier read would
      // keep standing for the look.
      ++turn;
      if (fReading) ReadComm(0, &c, 1);
      state = wpl::serial::PortLineState(0);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(state, wpl::serial::LineState::kLost)
        << (fReading ? "reading" : "not reading");
    CloseComm(0);
  }
  // This fixture's TearDown does not reset the turn counter, so it is done here; with the frozen
  // counter left in place, later tests would all run in one turn.
  wpl::serial::SetLoopTurns(nullptr);
}

TEST_F(SerialPort, SecondOpenerIsRefusedUntilClosed) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenComm("COM1", 1024, 1024), IE_OPEN);
  setenv("WPL_COM2", host_.SlavePath().c_str(), 1);
  // COM2 is another port number on the same device, so this refusal cannot come from the number
  // being in use.
  EXPECT_EQ(OpenComm("COM2", 1024, 1024), IE_OPEN);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("COM2 (" + host_.SlavePath() + ")"), std::string::npos)
      << err;
  // Other programs find the lock taken.
  EXPECT_NE(flock(host_.Observer(), LOCK_EX | LOCK_NB), 0);

  EXPECT_EQ(CloseComm(0), 0);
  // The second close finds nothing open, which shows that the first one really freed the number.
  EXPECT_EQ(CloseComm(0), IE_NOPEN);
  // A flock belongs to the opening of the file, not to the process. The observer was opened
  // separately, so here it plays another program that holds the device.
  ASSERT_EQ(flock(host_.Observer(), LOCK_EX | LOCK_NB), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenComm("COM1", 1024, 1024), IE_OPEN);
  err = testing::internal::GetCapturedStderr();
  // The user is told the reason in plain words, not with the system's text for a lock that would
  // block.
  EXPECT_NE(err.find("in use by another program"), std::string::npos) << err;
  EXPECT_EQ(err.find("Resource temporarily unavailable"), std::string::npos)
      << err;

  flock(host_.Observer(), LOCK_UN);
  EXPECT_EQ(OpenComm("COM1", 1024, 1024), 0);
}

TEST_F(SerialPort, ClosedOrUnknownIdsDoNothing) {
  char c = 0;
  COMSTAT stat{};
  DCB dcb{};
  // Covers numbers below the range, the two valid ports while closed, and numbers past the last
  // one. The result depends on the function: reads and writes give 0, GetCommError gives CE_MODE,
  // and the others give IE_NOPEN.
  for (int nCid : {-10, -1, 0, 1, 2, 99}) {
    EXPECT_EQ(ReadComm(nCid, &c, 1), 0) << nCid;
    EXPECT_EQ(WriteComm(nCid, "x", 1), 0) << nCid;
    EXPECT_EQ(SetCommBreak(nCid), IE_NOPEN) << nCid;
    EXPECT_EQ(ClearCommBreak(nCid), IE_NOPEN) << nCid;
    EXPECT_EQ(CloseComm(nCid), IE_NOPEN) << nCid;
    EXPECT_EQ(GetCommState(nCid, &dcb), IE_NOPEN) << nCid;
    EXPECT_EQ(GetCommError(nCid, &stat), CE_MODE) << nCid;
  }
  // A block for a port that is not open changes nothing.
  ASSERT_EQ(BuildCommDCB("COM2:9600,n,8", &dcb), 0);
  EXPECT_EQ(SetCommState(&dcb), IE_NOPEN);
}

TEST_F(SerialPort, StateIsTheBlockLastApplied) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  DCB dcb{};
  // Nothing has been applied yet, so this block describes the device as it was found.
  ASSERT_EQ(GetCommState(0, &dcb), 0);
  EXPECT_EQ(dcb.Id, 0);
  EXPECT_EQ(dcb.ByteSize, 8);  // a fresh pseudo-terminal's format
  EXPECT_EQ(dcb.Parity, NOPARITY);
  EXPECT_FALSE(dcb.fOutX || dcb.fInX || dcb.fOutxCtsFlow);

  ASSERT_EQ(Apply("COM1:2400,E,7"), 0);
  ASSERT_EQ(GetCommState(0, &dcb), 0);
  EXPECT_EQ(dcb.BaudRate, 2400);
  // Says 7 bits and even parity although a pseudo-terminal keeps 8 and none: the state is what was
  // asked for, not what the device made of it.
  EXPECT_EQ(dcb.ByteSize, 7);
  EXPECT_EQ(dcb.Parity, EVENPARITY);

  // A block the line cannot take leaves the state as it was.
  dcb.BaudRate = 12345;
  // The refusal must leave both sides alone: the remembered block, checked next, and the device
  // itself, checked through the observer.
  EXPECT_EQ(SetCommState(&dcb), IE_BAUDRATE);
  ASSERT_EQ(GetCommState(0, &dcb), 0);
  EXPECT_EQ(dcb.BaudRate, 2400);
  termios t{};
  ASSERT_EQ(tcgetattr(host_.Observer(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B2400);
}

// Device and on-or-off of each break call, in order. A plain function fills it, so it lives
// outside the fixture and the test clears it first.
std::vector<std::pair<dev_t, bool>> aBreakCalls;

// Notes the call and passes it on, so that the port gets the result the system really gives. The
// device number is kept instead of `fd`, whose value the test cannot know.
int RecordBreak(int fd, bool fOn) {
  struct stat st {};
  fstat(fd, &st);
  aBreakCalls.emplace_back(st.st_rdev, fOn);
  return wpl::serial::SystemBreakControl(fd, fOn);
}

TEST_F(SerialPort, BreakCallsReachTheLine) {
  aBreakCalls.clear();
  wpl::serial::SetBreakControl(RecordBreak);
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  EXPECT_EQ(SetCommBreak(0), 0);
  EXPECT_EQ(ClearCommBreak(0), 0);
  EXPECT_EQ(SetCommBreak(1), IE_NOPEN);

  struct stat st {};
  ASSERT_EQ(stat(host_.SlavePath().c_str(), &st), 0);
  // Comparing the whole list also shows that the call on the closed COM2 never got as far as the
  // device.
  EXPECT_EQ(aBreakCalls, (std::vector<std::pair<dev_t, bool>>{
                             {st.st_rdev, true}, {st.st_rdev, false}}));
}

TEST_F(SerialPort, BreakOnAPseudoTerminalReachesTheHostAsOneZeroByte) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(WriteComm(0, "a", 1), 1);
  EXPECT_EQ(SetCommBreak(0), 0);
  // Ending the break has to succeed without sending anything, or the three bytes received below
  // would not end in "b".
  EXPECT_EQ(ClearCommBreak(0), 0);
  ASSERT_EQ(WriteComm(0, "b", 1), 1);
  // Nothing more for the end of the break: the next byte follows at once.
  EXPECT_EQ(host_.Receive(3), std::string("a\0b", 3));
}

TEST(SerialBreakControl, OtherDevicesGetTheBreakIoctl) {
  int fds[2];
  // A pipe is no terminal but can be written to. Had the break been sent as a zero byte, as on a
  // pseudo-terminal, the call would have succeeded; -1 with ENOTTY shows that the ioctl was used.
  ASSERT_EQ(pipe(fds), 0);
  for (bool fOn : {true, false}) {
    errno = 0;
    EXPECT_EQ(wpl::serial::SystemBreakControl(fds[1], fOn), -1) << fOn;
    EXPECT_EQ(errno, ENOTTY) << fOn;
  }
  close(fds[0]);
  close(fds[1]);
}

TEST_F(SerialPort, WritesTheLineCannotTakeAreQueuedNotLost) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:9600,n,8"), 0);
  const std::string data = Pattern(40000);

  // The host reads nothing yet: the line takes what the pseudo-terminal
  // buffers, the queue the next 1024 bytes, and the rest is refused.  The
  // kernel may move buffered bytes on meanwhile, so the queue can only be
  // said to hold at most its size.
  size_t accepted = size_t(WriteComm(0, data.data(), int(data.size())));
  EXPECT_LT(accepted, data.size());
  COMSTAT stat{};
  EXPECT_EQ(GetCommError(0, &stat), CE_TXFULL);
  EXPECT_LE(stat.cbOutQue, 1024);
  // Reading the error clears it, so the second call gives 0.
  EXPECT_EQ(GetCommError(0, &stat), 0);

  std::string got;
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (got.size() < data.size() &&
         std::chrono::steady_clock::now() < deadline) {
    // Returns after the first read that brings anything, up to 4096 bytes, which makes room in the
    // terminal for more.
    got += host_.Receive(1, 100ms);
    char c;
    EXPECT_EQ(ReadComm(0, &c, 1), 0);  // also sends what waits
    // Goes on exactly where the last write stopped. Bytes counted as accepted are the port's to
    // deliver, so offering them again would double them.
    if (accepted < data.size())
      accepted += size_t(
          WriteComm(0, data.data() + accepted, int(data.size() - accepted)));
  }
  EXPECT_EQ(got.size(), data.size());
  EXPECT_TRUE(got == data) << "bytes lost, doubled or out of order";
}

TEST_F(SerialPort, VanishedDeviceIsReopenedWithTheLastSettings) {
  // The process number in the name keeps test runs at the same time apart.
  auto dir = std::filesystem::temp_directory_path() /
             ("serial-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto link = dir / "ttyUSB0";
  std::filesystem::remove(link);
  // The link plays the adapter's name: it can be pointed at another pseudo-terminal, as a
  // replugged adapter comes back under its old name.
  std::filesystem::create_symlink(host_.SlavePath(), link);
  setenv("WPL_COM1", link.c_str(), 1);
  // With no interval, the next call after the loss may try again at once and the test need not
  // sleep.
  wpl::serial::SetReopenInterval(0ms);

  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:2400,E,7"), 0);
  testing::internal::CaptureStderr();
  host_.CloseMaster();
  // The observer goes too, so that the test itself no longer keeps the old pseudo-terminal open.
  host_.CloseObserver();
  char c = 0;
  EXPECT_EQ(ReadComm(0, &c, 1), 0);
  // Not kept for the device's return: it was typed for the line that was.
  EXPECT_EQ(WriteComm(0, "lost", 4), 0);

  // The adapter comes back under the same name.
  PtyHost again;
  auto fresh = dir / "ttyUSB0.new";
  std::filesystem::create_symlink(again.SlavePath(), fresh);
  // A rename replaces the old link in one step, so the name is there at every moment.
  std::filesystem::rename(fresh, link);

  // Delivers nothing, but the call gives the port its chance to find the new device and reopen it
  // before the write.
  EXPECT_EQ(ReadComm(0, &c, 1), 0);
  ASSERT_EQ(WriteComm(0, "now", 3), 3);
  EXPECT_EQ(again.Receive(3), "now");
  termios t{};
  ASSERT_EQ(tcgetattr(again.Observer(), &t), 0);
  // The new pseudo-terminal was never set by the test, so its 2400 can only come from the port
  // applying its last block again.
  EXPECT_EQ(cfgetospeed(&t), B2400);
  ASSERT_EQ(again.Send("back"), 4u);
  EXPECT_EQ(ReadComm1(again, 0, 4), "back");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("device lost"), std::string::npos) << err;
  EXPECT_NE(err.find("back; settings applied again"), std::string::npos) << err;
  std::filesystem::remove_all(dir);
}

// Opening fails with a number of its own for each reason, after a line on
// stderr that names the device and the reason.
struct OpenFailure {
  // Chooses what is put at the path before the open and, with its blanks replaced, becomes the
  // test's name.
  const char* pszCase;
  const char* pszName;
  int code;
  // Null where the name itself is refused; stderr is then not checked.
  const char* pszReason;
};

class SerialOpenFailure : public testing::TestWithParam<OpenFailure> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("serial-open-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // Set openly, whatever the umask says, so that the child without root rights can pass through
    // the folder and is stopped by the file alone.
    std::filesystem::permissions(dir_, std::filesystem::perms(0755));
  }
  void TearDown() override {
    CloseComm(0);
    unsetenv("WPL_COM1");
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
};

TEST_P(SerialOpenFailure, ReturnsItsNumber) {
  const OpenFailure& c = GetParam();
  std::string pszCase = c.pszCase;
  std::filesystem::path path = dir_ / "ttyX";
  // Here even the folder is missing. In the cases about names nothing is created, since the name
  // has to be refused first.
  if (pszCase == "missing") path = dir_ / "gone" / "ttyS0";
  if (pszCase == "not a terminal" || pszCase == "no permission") {
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
  if (pszCase == "directory") std::filesystem::create_directory(path);
  if (pszCase == "no permission") chmod(path.c_str(), 0);
  setenv("WPL_COM1", path.c_str(), 1);

  if (pszCase == "no permission" && geteuid() == 0) {
    // Root opens anything; an unprivileged child sees what a user would.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The group goes first, because without root's user number the process may no longer change
      // it. 77 tells the parent that the rights could not be dropped, which skips the test instead
      // of failing it.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
      // The child reports through its exit status, and _exit leaves without running the test
      // program's own clean-up a second time.
      _exit(OpenComm(c.pszName, 1024, 1024) == c.code ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop root";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return;
  }

  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenComm(c.pszName, 1024, 1024), c.code);
  std::string err = testing::internal::GetCapturedStderr();
  if (c.pszReason) {
    EXPECT_NE(err.find("COM1 (" + path.string() + ")"), std::string::npos)
        << err;
    EXPECT_NE(err.find(c.pszReason), std::string::npos) << err;
    // One line for one failure: the reason must not be reported twice.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, SerialOpenFailure,
    testing::Values(OpenFailure{"missing", "COM1", IE_HARDWARE,
                                "no such device"},
                    OpenFailure{"not a terminal", "COM1", IE_HARDWARE,
                                "not a serial device"},
                    OpenFailure{"directory", "COM1", IE_HARDWARE,
                                "a folder, not a serial device"},
                    OpenFailure{"no permission", "COM1", IE_NOPEN,
                                "no permission to use it"},
                    OpenFailure{"bad name", "LPT1", IE_BADID, nullptr},
                    OpenFailure{"bad number", "COM3", IE_BADID, nullptr},
                    OpenFailure{"empty name", "", IE_BADID, nullptr}),
    [](const testing::TestParamInfo<OpenFailure>& info) {
      // gtest takes only letters, digits and underscores in a test's name, so "not a terminal"
      // becomes "not_a_terminal".
      std::string name = info.param.pszCase;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(SerialOpenComm, AcceptsTheNameInEitherCase) {
  PtyHost host;
  setenv("WPL_COM2", host.SlavePath().c_str(), 1);
  // The port number is one less than the number in the name, so COM2 gives 1. Small letters and a
  // colon at the end are accepted, and a null name is refused like any other bad one.
  EXPECT_EQ(OpenComm("com2", 64, 64), 1);
  EXPECT_EQ(CloseComm(1), 0);
  EXPECT_EQ(OpenComm("COM2:", 64, 64), 1);
  EXPECT_EQ(CloseComm(1), 0);
  EXPECT_EQ(OpenComm(nullptr, 64, 64), IE_BADID);
  unsetenv("WPL_COM2");
}

}  // namespace
