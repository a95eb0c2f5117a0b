// Ports on the network against a terminal server of the test's own on
// 127.0.0.1, for what a real one cannot be made to do.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "com_server.h"
#include "serial/line_state.h"
#include "serial/net_address.h"
#include "serial/read_turn.h"
#include "serial/seam.h"
#include "windows.h"

namespace {

using namespace std::chrono_literals;
using serial_test::ComServer;
using wpl::serial::NetAddress;
using wpl::serial::ParseNetAddress;

// Telnet's escape byte and the two that open and close a subnegotiation. The casts make them plain
// char, so that they compare equal to bytes taken from a std::string even where char is signed.
constexpr char kIac = char(255), kSb = char(250), kSe = char(240);

// Test data in which a lost or moved block shows. The step of 7 runs through all 256 byte values,
// 0xFF among them, and i / 251 shifts the run by one every 251 bytes, so it does not repeat every
// 256: s[0] is 0, but s[256] is (1792 + 1) & 0xFF = 1.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + i / 251) & 0xFF);
  return s;
}

// Wraps `body` as a COM-PORT-OPTION (44) subnegotiation: Sub({108}) gives FF FA 2C 6C FF F0. The
// body goes in as it is, so a 255 inside it would have to be doubled by the caller.
std::string Sub(std::string body) {
  return std::string{kIac, kSb, 44} + body + std::string{kIac, kSe};
}

// Needs no port number, since the block carries the one named in the definition. A definition that
// does not parse is noted as a failure without stopping the test; the result is SetCommState's
// alone.
int Apply(const char* pszDef) {
  DCB dcb{};
  EXPECT_EQ(BuildCommDCB(pszDef, &dcb), 0) << pszDef;
  return SetCommState(&dcb);
}

// What ReadComm delivers, one byte a call as the terminal reads, until `n`
// bytes are in or `bound` passes.
std::string ReadSome(size_t n, std::chrono::milliseconds bound = 5000ms) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  std::string got;
  while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
    char c;
    // An empty read sleeps for 1 ms and tries again, so the wait neither spins nor ends early on a
    // gap between two pieces.
    if (ReadComm(0, &c, 1) == 1)
      got += c;
    else
      usleep(1000);
  }
  // Shorter than `n` after a timeout, so the caller's comparison shows what did arrive.
  return got;
}

// Reads port 0 until it gives nothing and throws the bytes away. Waits on the server are given
// this function, so bytes a test wants to check have to be sent after such a wait, or read before
// it.
void Pump() {
  char c;
  while (ReadComm(0, &c, 1) == 1) {
  }
}

// Looks for one command with exactly this code and this whole value, anywhere in the list. Neither
// its place nor a repetition matters here; tests that care about order look at the list
// themselves.
bool HasCommand(const std::vector<ComServer::Command>& commands, uint8_t code,
                std::vector<uint8_t> value) {
  for (const ComServer::Command& c : commands)
    if (c.code == code && c.value == value) return true;
  return false;
}

// Separates text that is no network address at all (kNone: a path, or "tcp:/" with one slash) from
// an address with a known scheme and an unusable rest (kBad). Both leave the host and the port
// empty.
TEST(NetAddress, SchemesHostsAndPorts) {
  using K = NetAddress::Kind;
  // An IPv6 host needs its brackets, because its own colons could not be told from the one before
  // the port: "[::1]:2000" gives "::1" and "2000", while "::1:2000" is bad. The port may be a
  // service name and is kept as text.
  const struct {
    const char* pszText;
    K kind;
    const char* pszHost;
    const char* pszPort;
  } cases[] = {
      {"/dev/ttyUSB0", K::kNone, "", ""},
      {"tcp:/x:1", K::kNone, "", ""},
      {"rfc2217://ts1.example:2001", K::kRfc2217, "ts1.example", "2001"},
      {"tcp://127.0.0.1:telnet", K::kTcp, "127.0.0.1", "telnet"},
      {"rfc2217://[::1]:2000", K::kRfc2217, "::1", "2000"},
      {"rfc2217://[fe80::1%eth0]:2000", K::kRfc2217, "fe80::1%eth0", "2000"},
      {"rfc2217://host", K::kBad, "", ""},
      {"rfc2217://:2000", K::kBad, "", ""},
      {"rfc2217://host:", K::kBad, "", ""},
      {"tcp://::1:2000", K::kBad, "", ""},
      {"tcp://[::1]2000", K::kBad, "", ""},
      {"tcp://host:20 00", K::kBad, "", ""},
      {"tcp://ho;st:2000", K::kBad, "", ""},
  };
  for (const auto& c : cases) {
    NetAddress a = ParseNetAddress(c.pszText);
    EXPECT_EQ(a.kind, c.kind) << c.pszText;
    EXPECT_EQ(a.host, c.pszHost) << c.pszText;
    EXPECT_EQ(a.port, c.pszPort) << c.pszText;
  }
}

// Opens COM1, whose port number is 0, on whatever address WPL_COM1 holds. The server object lives
// in each test's body, so it is gone before TearDown closes the port.
class NetPort : public testing::Test {
 protected:
  // The intervals, the turn counter and the environment belong to the process, not to the test, so
  // they are put back here, where a failed ASSERT cannot skip them. Closing a port that is not
  // open only returns an error number.
  void TearDown() override {
    CloseComm(0);
    wpl::serial::SetReopenInterval(1000ms);
    wpl::serial::SetConnectTimeout(5000ms);
    wpl::serial::SetLoopTurns(nullptr);
    unsetenv("WPL_COM1");
  }
  // Has to come before OpenComm. The last argument replaces a value set earlier, which lets one
  // test go through several addresses.
  void Point(const std::string& url) { setenv("WPL_COM1", url.c_str(), 1); }
  // Opens COM1 on `server` and waits until the server has taken the
  // option (the client then sets the line-state mask first).
  void OpenOn(ComServer& server) {
    Point(server.Url());
    ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
    // Command 10 sets the line-state mask, and 0x1E is 16 + 8 + 4 + 2: break, framing, parity and
    // overrun errors. Seeing it arrive proves that the option is agreed, so later commands are not
    // held up by the negotiation.
    ASSERT_TRUE(server.WaitFor(
        [&] { return HasCommand(server.Commands(), 10, {0x1E}); }, Pump));
  }
};

TEST_F(NetPort, SettingsGoToTheServerAndBytesCrossWithIacDoubled) {
  ComServer server;
  Point(server.Url());
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:2400,E,7"), 0);
  // The settings go out as commands 1 to 5, with flow control (5) last. Once that one has been
  // read the other four must be there too, and can be checked without further waiting.
  ASSERT_TRUE(server.WaitFor(
      [&] { return HasCommand(server.Commands(), 5, {1}); }, Pump));
  std::vector<ComServer::Command> commands = server.Commands();
  // The speed is four bytes, highest first: 0x0960 = 9 * 256 + 96 = 2400.
  EXPECT_TRUE(HasCommand(commands, 1, {0, 0, 0x09, 0x60}));  // 2400
  EXPECT_TRUE(HasCommand(commands, 2, {7}));
  EXPECT_TRUE(HasCommand(commands, 3, {3}));  // even
  EXPECT_TRUE(HasCommand(commands, 4, {1}));

  // The length is given because the text holds a zero byte. Its three 0xFF bytes take six on the
  // wire, but WriteComm must still count 8, the bytes it was handed.
  const std::string toHost("AT\r\xff\x00\xff\xff!", 8);
  EXPECT_EQ(WriteComm(0, toHost.data(), int(toHost.size())),
            int(toHost.size()));
  EXPECT_TRUE(server.WaitFor([&] { return server.Data() == toHost; }, Pump))
      << "the server read: " << server.Data();

  const std::string fromHost("ok\xff\x00\r\n", 6);
  // Seven bytes on the wire for the six expected: the doubled IAC has to come out as one 0xFF, and
  // the zero after CR LF's forerunner must pass as data.
  server.SendPieces(
      {"ok" + std::string(2, kIac) + std::string(1, '\0') + "\r\n"}, 0ms);
  EXPECT_EQ(ReadSome(fromHost.size()), fromHost);
}

TEST_F(NetPort, CommandsAndDoubledIacSplitAcrossReadsStillDecode) {
  ComServer server;
  OpenOn(server);
  // Fourteen bytes on the wire, of which five are data: a, FF, b, c, FF. The seven in the middle
  // report a line state (106) with the break bit, 0x10.
  std::string stream = "a" + std::string(2, kIac) + "b" + Sub({106, 0x10}) +
                       "c" + std::string(2, kIac);
  std::vector<std::string> pieces;
  // One byte a piece cuts every sequence at every place it can be cut, so the decoder has to keep
  // its state from one read to the next.
  for (char c : stream) pieces.emplace_back(1, c);
  server.SendPieces(pieces, 3ms);
  // The literal is in two parts because "\xffbc" would be read as one long hexadecimal escape.
  EXPECT_EQ(ReadSome(5), std::string("a\xff"
                                     "bc\xff"));
  // The reported break lands in the error word and adds no byte to the data.
  EXPECT_EQ(GetCommError(0, nullptr), CE_BREAK);
}

TEST_F(NetPort, OpenWaitsForTheOptionSoThatABreakGoesOutAtOnce) {
  ComServer server;
  Point(server.Url());
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  // Nothing is read between the open and this call, so a result of 0 shows that the option was
  // settled before OpenComm returned. On the wire the break is command 5 with the value 5.
  EXPECT_EQ(SetCommBreak(0), 0);
  EXPECT_TRUE(server.WaitFor(
      [&] { return HasCommand(server.Commands(), 5, {5}); }, Pump));
}

TEST_F(NetPort, ARawPortNamedAsATerminalServerIsSaidToBeOne) {
  ComServer::Options options;
  options.fRaw = true;
  ComServer server(options);
  Point(server.Url());
  // A raw port never answers the option, so this shortens the wait that the open has to sit out.
  wpl::serial::SetConnectTimeout(300ms);
  testing::internal::CaptureStderr();
  // The missing answer is no failure: the port opens and carries data, and only the message tells.
  // The whole text is compared, so a second message would fail the test as well.
  EXPECT_EQ(OpenComm("COM1", 1024, 1024), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "wpl: COM1 (" + server.Url() +
                "): no answer to the COM-PORT-OPTION: settings and break stay "
                "local (a raw TCP port is tcp://)\n");
}

TEST_F(NetPort, ASettingTheServerRefusesIsReportedOnce) {
  ComServer::Options options;
  // Confirms 9600 (0x2580) whatever speed was asked for and echoes every other value, so that
  // speed is the one setting with something to report.
  options.answer = [](uint8_t code, std::vector<uint8_t> value) {
    if (code == 1) return std::vector<uint8_t>{0, 0, 0x25, 0x80};  // 9600
    return value;
  };
  ComServer server(options);
  Point(server.Url());
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  testing::internal::CaptureStderr();
  // Returns 0 although the server will refuse the speed: the call does not wait for the answers,
  // and the refusal shows only when a later read meets them.
  ASSERT_EQ(Apply("COM1:2400,n,8"), 0);
  ASSERT_TRUE(server.WaitFor(
      [&] { return HasCommand(server.Commands(), 5, {1}); }, Pump));
  // The answers are in the socket once the last command has been read.
  for (int i = 0; i < 50; ++i) {
    // At least 100 ms of reading, which takes in the answers and leaves time for a wrongly
    // repeated message to appear.
    Pump();
    usleep(2000);
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "wpl: COM1 (" + server.Url() +
                     "): setting not taken: speed 2400 (the server has "
                     "9600)\n");
}

TEST_F(NetPort, AServerWithoutTheOptionLeavesSettingsLocal) {
  ComServer::Options options;
  options.fRefuseOption = true;
  ComServer server(options);
  Point(server.Url());
  testing::internal::CaptureStderr();
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  // Gives the refusal time to be read if the open has not already met it, so that the calls below
  // act on a settled line.
  for (int i = 0; i < 50; ++i) {
    Pump();
    usleep(2000);
  }
  EXPECT_EQ(Apply("COM1:2400,n,8"), 0);
  // A break exists only as a command of the option, so without the option it fails, while plain
  // data still goes through.
  EXPECT_EQ(SetCommBreak(0), IE_HARDWARE);
  EXPECT_EQ(WriteComm(0, "hi", 2), 2);
  EXPECT_TRUE(server.WaitFor([&] { return server.Data() == "hi"; }, Pump));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "wpl: COM1 (" + server.Url() +
                     "): the server does not take the COM-PORT-OPTION: "
                     "settings and break stay local\n");
  EXPECT_TRUE(server.Commands().empty());
  DCB dcb{};
  ASSERT_EQ(GetCommState(0, &dcb), 0);
  // The speed asked for is remembered and given back, although no command ever carried it to the
  // server.
  EXPECT_EQ(dcb.BaudRate, 2400);
}

TEST_F(NetPort, ABreakFollowsTheBytesTypedBeforeIt) {
  ComServer server;
  OpenOn(server);
  ASSERT_EQ(WriteComm(0, "xy", 2), 2);
  // No read comes between these calls, so the order on the wire is that of the calls and owes
  // nothing to a pump in between.
  ASSERT_EQ(SetCommBreak(0), 0);
  ASSERT_EQ(ClearCommBreak(0), 0);
  ASSERT_EQ(WriteComm(0, "z", 1), 1);
  ASSERT_TRUE(server.WaitFor([&] { return server.Data() == "xyz"; }, Pump));
  // Command 5 also carries flow control, but this test applies no settings, so the two found must
  // be the break's start (5) and end (6). `dataBefore` is 2 for both: after "xy" and before "z".
  std::vector<ComServer::Command> breaks;
  for (const ComServer::Command& c : server.Commands())
    if (c.code == 5) breaks.push_back(c);
  ASSERT_EQ(breaks.size(), 2u);
  EXPECT_EQ(breaks[0].value, std::vector<uint8_t>{5});
  EXPECT_EQ(breaks[0].dataBefore, 2u);
  EXPECT_EQ(breaks[1].value, std::vector<uint8_t>{6});
  EXPECT_EQ(breaks[1].dataBefore, 2u);
}

TEST_F(NetPort, FlowControlSuspendHoldsDataUntilResume) {
  ComServer server;
  OpenOn(server);
  // The "s" behind the suspend command (108) is a marker. The stream is decoded in order, so once
  // "s" has been read the suspend has been too.
  server.SendPieces({Sub({108}) + "s"}, 0ms);
  ASSERT_EQ(ReadSome(1), "s");
  // Suspended data is still accepted: all 4 bytes are counted as written and wait until the resume
  // command (109) lets them go.
  ASSERT_EQ(WriteComm(0, "held", 4), 4);
  EXPECT_FALSE(
      server.WaitFor([&] { return !server.Data().empty(); }, Pump, 200ms));
  server.SendPieces({Sub({109})}, 0ms);
  EXPECT_TRUE(server.WaitFor([&] { return server.Data() == "held"; }, Pump));
}

TEST_F(NetPort, ASlowReaderNeitherBlocksTheWriterNorLosesAByte) {
  ComServer server;
  OpenOn(server);
  server.PauseReading(true);
  // Far more than the socket buffers hold, IAC bytes included.
  const std::string data = Pattern(8 * 1024 * 1024);
  size_t taken = 0;
  auto slowest = std::chrono::steady_clock::duration::zero();
  bool fFull = false;
  // 16,384 full writes would take all 8 MiB; the limit of 200,000 only ends the loop if the writes
  // stop taking anything.
  for (int i = 0; i < 200000 && taken < data.size() && !fFull; ++i) {
    auto before = std::chrono::steady_clock::now();
    int n = WriteComm(0, data.data() + taken, 512);
    slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
    taken += size_t(n);
    // Only a short write together with CE_TXFULL counts as full. After a short write without it
    // the loop goes on from `taken`, so no byte is skipped or sent twice.
    fFull = n < 512 && (GetCommError(0, nullptr) & CE_TXFULL);
  }
  EXPECT_TRUE(fFull) << "the queue never filled";
  EXPECT_LT(slowest, 150ms) << "a write waited for the reader";
  server.PauseReading(false);
  // Compared with `taken`, not with the whole data: what WriteComm refused was never promised to
  // arrive.
  EXPECT_TRUE(
      server.WaitFor([&] { return server.Data().size() >= taken; }, Pump, 20s));
  std::string got = server.Data();
  EXPECT_EQ(got.size(), taken);
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of bytes.
  EXPECT_TRUE(got == data.substr(0, taken)) << "bytes lost or reordered";
}

// Stands in for the message loop's turn counter. It moves only when the test adds to it, so the
// test decides where a turn ends.
uint64_t turns = 0;
uint64_t Turns() { return turns; }

TEST_F(NetPort, AFloodingHostIsTakenABoundedShareATurnAndArrivesWhole) {
  constexpr int kQueue = 256;
  // The most one turn may deliver: each of the kReadsATurn reads can fill the queue once.
  constexpr size_t kTurnMost = kQueue * wpl::serial::ReadTurn::kReadsATurn;
  ComServer server;
  Point(server.Url());
  ASSERT_EQ(OpenComm("COM1", kQueue, kQueue), 0);
  wpl::serial::SetLoopTurns(Turns);
  std::string data;
  // The running number makes every record different, so a lost, doubled or swapped one shows. All
  // of them together are 188,890 bytes, and 208,890 on the wire with each 0xFF doubled.
  for (int i = 0; i < 20000; ++i) data += "\033[2J\xff" + std::to_string(i);
  std::string wire;
  for (char c : data) {
    wire += c;
    if (c == kIac) wire += kIac;
  }
  // Sent in the background because this thread has to read: a sender here could fill the socket
  // and wait for a reader that never comes.
  server.SendInBackground(wire);
  std::string got;
  for (int turn = 0; got.size() < data.size() && turn < 200000; ++turn) {
    ++turns;
    // The terminal's loop: one byte at a time while the port gives one.
    size_t before = got.size();
    char c;
    // Ends when the turn's share is used up as well as when nothing has arrived. Without a share,
    // a host that keeps sending could hold the terminal in this loop and starve its window.
    while (ReadComm(0, &c, 1) == 1) {
      got += c;
      ASSERT_LE(got.size() - before, kTurnMost) << "turn " << turn;
    }
    if (got.size() == before) usleep(1000);
  }
  wpl::serial::SetLoopTurns(nullptr);
  EXPECT_EQ(got.size(), data.size());
  EXPECT_TRUE(got == data) << "bytes lost, doubled or out of order";
}

TEST_F(NetPort, OpenFailuresNameTheLineAndGiveTheirNumbers) {
  // A port that is bound but not listening refuses at once.
  int bound = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one, and getsockname tells which. The socket stays open
  // through the cases so that nobody else can start to listen there.
  ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  socklen_t len = sizeof sa;
  getsockname(bound, reinterpret_cast<sockaddr*>(&sa), &len);
  std::string refused =
      "rfc2217://127.0.0.1:" + std::to_string(ntohs(sa.sin_port));

  const struct {
    std::string url;
    int code;
    const char* pszWhy;
  } cases[] = {
      {refused, IE_HARDWARE, "cannot connect: Connection refused"},
      {"tcp://127.0.0.1:no-such-service", IE_HARDWARE,
       "cannot resolve the name: "},
      {"rfc2217://127.0.0.1", IE_HARDWARE, "not a network line: "},
  };
  for (const auto& c : cases) {
    Point(c.url);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenComm("COM1", 1024, 1024), c.code) << c.url;
    std::string err = testing::internal::GetCapturedStderr();
    // Compares only the start of the message, since the resolver's own words after it differ from
    // system to system.
    EXPECT_EQ(err.rfind("wpl: COM1 (" + c.url + "): " + c.pszWhy, 0), 0u)
        << err;
  }
  close(bound);
}

TEST_F(NetPort, AServerThatDoesNotAnswerTimesOut) {
  // A listener whose queue is full answers no more handshakes.
  int full = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(full, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(listen(full, 0), 0);
  socklen_t len = sizeof sa;
  getsockname(full, reinterpret_cast<sockaddr*>(&sa), &len);
  std::vector<int> fillers;
  // Non-blocking, because these connections are meant to get stuck: once the queue is full their
  // handshakes stay open and connect must not wait for them.
  for (int i = 0; i < 4; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    fillers.push_back(fd);
  }
  // Lets the fillers reach the queue before the port under test tries its own connection.
  usleep(100000);
  std::string url = "rfc2217://127.0.0.1:" + std::to_string(ntohs(sa.sin_port));
  Point(url);
  wpl::serial::SetConnectTimeout(400ms);
  testing::internal::CaptureStderr();
  auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(OpenComm("COM1", 1024, 1024), IE_HARDWARE);
  auto took = std::chrono::steady_clock::now() - before;
  std::string err = testing::internal::GetCapturedStderr();
  // The message counts in whole seconds and rounds up, so 400 ms is given as 1 s.
  EXPECT_EQ(err, "wpl: COM1 (" + url + "): no answer within 1 s\n");
  EXPECT_GE(took, 400ms);
  EXPECT_LT(took, 3s);
  for (int fd : fillers) close(fd);
  close(full);
}

TEST_F(NetPort, ALostServerIsAQuietLineAndComesBackWithTheSettings) {
  ComServer server;
  Point(server.Url());
  wpl::serial::SetReopenInterval(20ms);
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:2400,E,7"), 0);
  ASSERT_TRUE(server.WaitFor(
      [&] { return HasCommand(server.Commands(), 5, {1}); }, Pump));

  testing::internal::CaptureStderr();
  // Stops listening before the drop. The other way round the client could be connected again 20 ms
  // later, and the line would never be seen as lost.
  server.StopListening();
  server.Drop();
  char c;
  auto deadline = std::chrono::steady_clock::now() + 5s;
  // The loss shows as nothing to read, then typing is not taken.
  while (WriteComm(0, "k", 1) == 1 &&
         std::chrono::steady_clock::now() < deadline) {
    EXPECT_EQ(ReadComm(0, &c, 1), 0);
    usleep(2000);
  }
  EXPECT_EQ(WriteComm(0, "lost", 4), 0);
  // At least 100 ms at a reopen interval of 20 ms: several attempts fail here, yet the message
  // about them may appear only once.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(ReadComm(0, &c, 1), 0);
    usleep(5000);
  }
  EXPECT_EQ(WriteComm(0, "gone", 4), 0);
  // Some of the "k" bytes may have got through before the loss showed, so what comes later is
  // measured from here.
  size_t before = server.Data().size();

  server.Listen();
  ASSERT_TRUE(server.WaitFor([&] { return server.Connections() == 2; }, Pump));
  ASSERT_TRUE(server.WaitFor(
      [&] {
        // The first connection accounts for the line-state mask and five settings. More than six
        // commands, ending in flow control, therefore means that the second connection has its
        // full set.
        std::vector<ComServer::Command> commands = server.Commands();
        return commands.size() > 6 && commands.back().code == 5;
      },
      Pump));
  std::vector<ComServer::Command> commands = server.Commands();
  // Counted from the end, the last five commands are speed, data bits, parity, stop bits and flow
  // control.
  EXPECT_EQ(commands[commands.size() - 5].value,
            (std::vector<uint8_t>{0, 0, 0x09, 0x60}));
  EXPECT_EQ(commands[commands.size() - 4].value, std::vector<uint8_t>{7});
  ASSERT_EQ(WriteComm(0, "new", 3), 3);
  ASSERT_TRUE(
      server.WaitFor([&] { return server.Data().size() >= before + 3; }, Pump));
  // Neither "lost" nor "gone" may come before "new": what was refused during the loss is not sent
  // later.
  EXPECT_EQ(server.Data().substr(before), "new");
  std::string err = testing::internal::GetCapturedStderr();
  std::string prefix = "wpl: COM1 (" + server.Url() + "): ";
  // Typing into a hung-up socket may make the loss a reset.
  EXPECT_EQ(err.rfind(prefix + "connection lost (", 0), 0u) << err;
  for (const char* pszLine :
       {"what is typed while the line is lost is dropped, not sent when it "
        "comes back\n",
        "still not reachable: cannot connect: Connection refused\n",
        "back; settings applied again\n"}) {
    // Each line must be there, and a second search starting one character further on must find
    // nothing.
    size_t at = err.find(prefix + pszLine);
    EXPECT_NE(at, std::string::npos) << pszLine << err;
    EXPECT_EQ(err.find(prefix + pszLine, at + 1), std::string::npos)
        << "said twice: " << pszLine;
  }
}

TEST_F(NetPort, AHangUpShowsInTheLineStateWithoutARead) {
  using wpl::serial::LineState;
  using wpl::serial::PortLineState;
  ComServer server;
  OpenOn(server);
  EXPECT_EQ(PortLineState(0), LineState::kOpen);
  testing::internal::CaptureStderr();
  server.StopListening();
  server.Drop();
  // No pump is passed, so nothing calls ReadComm and PortLineState has to find the hang-up by
  // itself.
  EXPECT_TRUE(server.WaitFor(
      [] { return PortLineState(0) == LineState::kLost; }, nullptr));
  testing::internal::GetCapturedStderr();
  CloseComm(0);
  EXPECT_EQ(PortLineState(0), LineState::kNone);
}

TEST_F(NetPort, AServerThatHangsUpAtOnceIsTriedEverMoreSlowly) {
  ComServer::Options options;
  options.fHangUp = true;
  ComServer server(options);
  Point(server.Url());
  wpl::serial::SetReopenInterval(20ms);
  testing::internal::CaptureStderr();
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  // The condition never holds, so this simply keeps the port reading for 600 ms.
  server.WaitFor([] { return false; }, Pump, 600ms);
  testing::internal::GetCapturedStderr();
  // 20, 40, 80, 160 and 320 ms apart: six connections at most, where a
  // steady 20 ms would make thirty.
  EXPECT_GE(server.Connections(), 3);
  EXPECT_LE(server.Connections(), 6);
}

TEST_F(NetPort, ReconnectingToAServerThatDoesNotAnswerNeverWaits) {
  ComServer server;
  OpenOn(server);
  wpl::serial::SetReopenInterval(20ms);
  wpl::serial::SetConnectTimeout(300ms);
  testing::internal::CaptureStderr();
  server.StopListening();
  server.Drop();
  // A write that is not taken shows that the client has noticed the loss. From here on its calls
  // are the ones that try to reconnect.
  ASSERT_TRUE(server.WaitFor([] { return WriteComm(0, "?", 1) == 0; }, Pump));
  // The server's port now takes no handshakes.
  int full = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  // The connection just closed may still hold the port in TIME_WAIT, and without this option the
  // bind below could fail.
  setsockopt(full, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(uint16_t(server.Port()));
  ASSERT_EQ(bind(full, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(listen(full, 0), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    fillers.push_back(fd);
  }
  auto slowest = std::chrono::steady_clock::duration::zero();
  auto end = std::chrono::steady_clock::now() + 1s;
  char c;
  while (std::chrono::steady_clock::now() < end) {
    auto before = std::chrono::steady_clock::now();
    ReadComm(0, &c, 1);
    WriteComm(0, "k", 1);
    // Times a read and a write together. The limit of 150 ms is half the connect timeout, so a
    // call that sat out the handshake would stand out.
    slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
    usleep(1000);
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_LT(slowest, 150ms) << "a call waited for the handshake";
  // Proves that a reconnection was really tried and timed out during that second; otherwise quick
  // calls would mean nothing.
  EXPECT_NE(err.find("still not reachable: no answer within 1 s"),
            std::string::npos)
      << err;
  for (int fd : fillers) close(fd);
  close(full);
}

TEST_F(NetPort, RawTcpCarriesBytesAsTheyAreAndSaysOnceThatABreakIsNot) {
  ComServer::Options options;
  options.fRaw = true;
  ComServer server(options);
  std::string url = server.Url("tcp");
  Point(url);
  ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
  ASSERT_EQ(Apply("COM1:1200,o,7"), 0);
  // These bytes would start a Telnet negotiation for option 44, but on a raw line they have to
  // arrive as four bytes of data.
  const std::string toHost("\xff\xfb\x2c\x00", 4);
  ASSERT_EQ(WriteComm(0, toHost.data(), 4), 4);
  EXPECT_TRUE(server.WaitFor([&] { return server.Data() == toHost; }, Pump))
      << "settings or doubling on a raw line";
  // Two 0xFF bytes must stay two, where a Telnet line would make them one.
  server.SendPieces({std::string("\xff\xff", 2)}, 0ms);
  EXPECT_EQ(ReadSome(2), std::string("\xff\xff", 2));

  testing::internal::CaptureStderr();
  EXPECT_EQ(SetCommBreak(0), IE_HARDWARE);
  ClearCommBreak(0);
  // Fails again, but silently: the message is given once for the line, not once for each attempt.
  EXPECT_EQ(SetCommBreak(0), IE_HARDWARE);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "wpl: COM1 (" + url +
                     "): a break is not carried over a raw TCP line; not "
                     "sent\n");
  DCB dcb{};
  ASSERT_EQ(GetCommState(0, &dcb), 0);
  EXPECT_EQ(dcb.BaudRate, 1200);
  EXPECT_EQ(dcb.Parity, ODDPARITY);
}

}  // namespace
