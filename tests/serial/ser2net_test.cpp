// A network port against Debian's ser2net, with a pseudo-terminal behind it
// playing the host.
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ser2net_host.h"
#include "serial/seam.h"
#include "windows.h"

namespace {

using namespace std::chrono_literals;
using serial_test::Ser2net;

// Takes a mode string such as "COM1:2400,n,8" through BuildCommDCB and returns what SetCommState
// says. A string that does not parse is reported, but the call still goes on.
int Apply(const char* pszDef) {
  DCB dcb{};
  EXPECT_EQ(BuildCommDCB(pszDef, &dcb), 0) << pszDef;
  return SetCommState(&dcb);
}

// Pumps the port as the terminal's timer does, until `done` or `bound`.
template <typename Done>
bool PumpUntil(Done done, std::string* pReceived = nullptr,
               std::chrono::milliseconds bound = 5000ms) {
  // The condition is tested before the deadline, so one that already holds returns true without
  // reading. Each pass drains the port byte by byte until nothing is left; without pReceived those
  // bytes are dropped.
  auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    char c;
    while (ReadComm(0, &c, 1) == 1)
      if (pReceived) *pReceived += c;
    usleep(2000);
  }
  return true;
}

// Reads the speed from the pseudo-terminal itself, so it shows what the server did to the line and
// not what the client asked for. The result is a speed_t to compare with constants such as B2400.
speed_t SlaveSpeed(Ser2net& server) {
  termios t{};
  tcgetattr(server.Host().Observer(), &t);
  return cfgetospeed(&t);
}

// Gives each test its own server and points COM1 at it through WPL_COM1, which has to be set
// before OpenComm. server_ outlives TearDown, so the port is closed while the server object still
// exists.
class Ser2netLine : public testing::Test {
 protected:
  void SetUp() override {
    if (!serial_test::Ser2netInstalled())
      GTEST_SKIP() << "ser2net is not installed (scripts/install-deps.sh)";
    ASSERT_TRUE(server_.Start()) << Log();
    setenv("WPL_COM1", server_.Url().c_str(), 1);
  }
  void TearDown() override {
    CloseComm(0);
    // The interval outlasts a test, so the 50 ms one of them sets must not carry over to the next.
    wpl::serial::SetReopenInterval(1000ms);
    unsetenv("WPL_COM1");
  }
  std::string Log() const {
    std::ifstream in(server_.Folder() + "/ser2net.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Ser2net server_;
};

TEST_F(Ser2netLine, TheSpeedReachesTheLineAndBytesCrossBothWays) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:2400,n,8"), 0);
  EXPECT_TRUE(PumpUntil([&] { return SlaveSpeed(server_) == B2400; }))
      << "the line behind the server stayed at " << SlaveSpeed(server_);

  // The explicit length keeps the zero byte inside the string. 0xFF is telnet's escape byte, so
  // both must be doubled on the way and arrive single.
  const std::string toHost("AT\xff\x00\xff\r", 6);
  ASSERT_EQ(WriteComm(0, toHost.data(), 6), 6);
  std::string atHost;
  EXPECT_TRUE(PumpUntil([&] {
    atHost += server_.Host().Receive(1, 1ms);
    return atHost.size() >= toHost.size();
  }));
  EXPECT_EQ(atHost, toHost);

  // Unescaped, 0xFF 0xFA would open a telnet subnegotiation and swallow what follows; here they
  // are plain data and all 8 bytes must come out.
  const std::string fromHost("\xff\xfa\x00ok\xff\r\n", 8);
  ASSERT_EQ(server_.Host().Send(fromHost), fromHost.size());
  std::string got;
  EXPECT_TRUE(PumpUntil([&] { return got.size() >= fromHost.size(); }, &got));
  EXPECT_EQ(got, fromHost);

  // The server's configuration already names 2400, so 19200 is a speed that has to come from the
  // client's request, here on a connection that has carried data.
  ASSERT_EQ(Apply("COM1:19200,n,8"), 0);
  EXPECT_TRUE(PumpUntil([&] { return SlaveSpeed(server_) == B19200; }));
}

TEST_F(Ser2netLine, ABreakIsTakenByTheServer) {
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:2400,n,8"), 0);
  ASSERT_TRUE(PumpUntil([&] { return SlaveSpeed(server_) == B2400; }));
  // Makes a condition that turns true once the given time has passed, counted from this call, so
  // that PumpUntil simply keeps the port running that long.
  auto after = [](std::chrono::milliseconds wait) {
    auto end = std::chrono::steady_clock::now() + wait;
    return [end] { return std::chrono::steady_clock::now() >= end; };
  };
  testing::internal::CaptureStderr();
  // Held for a while, as the terminal holds it.
  EXPECT_EQ(SetCommBreak(0), 0);
  PumpUntil(after(100ms));
  EXPECT_EQ(ClearCommBreak(0), 0);
  ASSERT_EQ(WriteComm(0, "x", 1), 1);
  std::string atHost;
  PumpUntil([&] {
    atHost += server_.Host().Receive(1, 1ms);
    return !atHost.empty();
  });
  // Long enough for both answers; one the client took for a refusal would
  // be named on stderr.
  PumpUntil(after(200ms));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(atHost, "x");
}

TEST_F(Ser2netLine, AKilledServerIsAQuietLineAndItsReturnGetsTheSettings) {
  // Short enough for several attempts to reconnect to fit into PumpUntil's five seconds.
  wpl::serial::SetReopenInterval(50ms);
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:2400,n,8"), 0);
  ASSERT_TRUE(PumpUntil([&] { return SlaveSpeed(server_) == B2400; }));

  testing::internal::CaptureStderr();
  server_.Kill();
  // The host's side of the line forgets its speed while nobody has it.
  termios t{};
  tcgetattr(server_.Host().Observer(), &t);
  // With the line moved to 9600, seeing 2400 after the restart proves that the settings were sent
  // again and were not just left over.
  cfsetspeed(&t, B9600);
  tcsetattr(server_.Host().Observer(), TCSANOW, &t);

  std::string got;
  // The condition does the writing: a write may still be accepted until the port notices the loss,
  // and 0 marks that moment. Nothing may show up as received data meanwhile.
  EXPECT_TRUE(PumpUntil([] { return WriteComm(0, "?", 1) == 0; }, &got));
  EXPECT_EQ(got, "");
  EXPECT_EQ(WriteComm(0, "typed while gone", 16), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("connection lost"), std::string::npos) << err;

  testing::internal::CaptureStderr();
  // Start uses the same port number again, so the client finds the server at the address it
  // already has.
  ASSERT_TRUE(server_.Start()) << Log();
  EXPECT_TRUE(PumpUntil([&] { return SlaveSpeed(server_) == B2400; }))
      << "the settings were not applied again";
  ASSERT_EQ(WriteComm(0, "back", 4), 4);
  std::string atHost;
  EXPECT_TRUE(PumpUntil([&] {
    atHost += server_.Host().Receive(1, 1ms);
    return atHost.size() >= 4;
  }));
  // Only what was typed after the return reaches the host.
  EXPECT_EQ(atHost, "back");
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("back; settings applied again"), std::string::npos) << err;
}

// The address stays valid after Kill but nobody listens there, so the connection is refused at
// once. The whole message is compared, including the address the user configured.
TEST_F(Ser2netLine, APortTheServerDoesNotServeRefuses) {
  server_.Kill();
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenComm("COM1", 1024, 1024), IE_HARDWARE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "wpl: COM1 (" + server_.Url() +
                "): cannot connect: Connection refused\n");
}

}  // namespace
