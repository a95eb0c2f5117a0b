// The probe socket: which paths it takes over, who may connect, answers
// given while the program waits, and the bounds that keep a client from
// holding the program.
#include "host/probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "screen/headless.h"
#include "user/core/desktop.h"
#include "windows.h"

namespace {

using Clock = std::chrono::steady_clock;

// The end of a PNG's IEND chunk, CRC included: one per screen answer.
const std::string kPngEnd("IEND\xAE\x42\x60\x82", 8);

// Writes as many copies of `line` as the socket takes without waiting;
// the bytes written.
size_t WriteUntilFull(int fd, const std::string& line) {
  size_t written = 0;
  for (;;) {
    ssize_t n = send(fd, line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n <= 0) return written;
    written += n;
  }
}

// Reads (waiting at most ms in all) until `done` holds for what came or the
// connection ends; what came.
std::string ReadUntil(int fd,
                      const std::function<bool(const std::string&)>& done,
                      int ms) {
  std::string got;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!done(got)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[65536];
    ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN)) break;
    if (n > 0) got.append(buf, n);
  }
  return got;
}

size_t Count(const std::string& haystack, const std::string& needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

class ProbeSocket : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/wpl-probe-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    dir_ = dir;
    path_ = dir_ + "/sock";
  }
  void TearDown() override {
    if (fd_ >= 0) close(fd_);
    server_.reset();
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }

  std::unique_ptr<wpl::ProbeServer> Open(std::string* pError) {
    return wpl::ProbeServer::Open(
        path_, backend_, [] { return std::string("\"backend\":\"test\""); },
        pError);
  }

  sockaddr_un Address() const {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path_.c_str());
    return addr;
  }

  int Connect() {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = Address();
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) !=
        0) {
      close(fd);
      return -1;
    }
    return fd;
  }

  // Opens the server into server_ and a client connection into fd_.
  void OpenAndConnect() {
    std::string error;
    server_ = Open(&error);
    ASSERT_TRUE(server_) << error;
    fd_ = Connect();
    ASSERT_GE(fd_, 0);
  }

  // Lets the program wait (and so serve) until the client has a whole
  // answer line or the connection closed; what it got.
  std::string AnswerWhileWaiting(wpl::ProbeServer& server, int fd) {
    wpl::ProbedBackend waiting(backend_, server);
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      wpl::InputEvent event;
      waiting.WaitEvent(&event, backend_.Now() + 50);
      char buf[512];
      ssize_t n;
      while ((n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) {
        got.append(buf, n);
      }
      if (n == 0 || got.find('\n') != std::string::npos) break;
    }
    return got;
  }

  std::string dir_;
  std::string path_;
  wpl::HeadlessBackend backend_{640, 480, wpl::HeadlessBackend::Clock::Real};
  std::unique_ptr<wpl::ProbeServer> server_;
  int fd_ = -1;
};

TEST_F(ProbeSocket, LeavesAnotherFileAlone) {
  { std::ofstream(path_) << "precious"; }
  std::string error;
  EXPECT_FALSE(Open(&error));
  EXPECT_NE(error.find("not a socket"), std::string::npos) << error;
  std::ifstream in(path_);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "precious");
}

TEST_F(ProbeSocket, ReplacesAStaleSocket) {
  int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un addr = Address();
  ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&addr), sizeof addr),
            0);
  close(stale);  // the file stays, nobody listens

  ASSERT_NO_FATAL_FAILURE(OpenAndConnect());
}

TEST_F(ProbeSocket, RefusesASocketInUseAndTheFirstGoesOn) {
  std::string error;
  auto first = Open(&error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(Open(&error));
  EXPECT_NE(error.find("in use"), std::string::npos) << error;

  fd_ = Connect();
  ASSERT_GE(fd_, 0);
  ASSERT_EQ(write(fd_, "display\n", 8), 8);
  EXPECT_EQ(AnswerWhileWaiting(*first, fd_),
            "{\"cx\":640,\"cy\":480,\"backend\":\"test\"}\n");
}

TEST_F(ProbeSocket, OnlyTheUserMayConnectAndTheSocketGoesWithTheServer) {
  std::string error;
  auto server = Open(&error);
  ASSERT_TRUE(server) << error;
  struct stat st;
  ASSERT_EQ(lstat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  server.reset();
  EXPECT_NE(lstat(path_.c_str(), &st), 0);
}

TEST_F(ProbeSocket, AnswersBadRequestsWithAnError) {
  ASSERT_NO_FATAL_FAILURE(OpenAndConnect());
  ASSERT_EQ(write(fd_, "windows\r\n", 9), 9);
  std::string answer = AnswerWhileWaiting(*server_, fd_);
  EXPECT_EQ(answer.rfind("{\"error\":", 0), 0u) << answer;
  EXPECT_NE(answer.find("windows"), std::string::npos) << answer;
  // The connection stays usable.
  ASSERT_EQ(write(fd_, "display\n", 8), 8);
  EXPECT_EQ(AnswerWhileWaiting(*server_, fd_).rfind("{\"cx\":640", 0), 0u);
}

TEST_F(ProbeSocket, AnswersRequestsSentAheadInOrderWhileTheProgramWaits) {
  ASSERT_NO_FATAL_FAILURE(OpenAndConnect());
  wpl::ProbedBackend waiting(backend_, *server_);
  std::atomic<bool> done{false};
  std::vector<std::string> lines;
  // More requests than one turn answers, and a wait without a deadline:
  // only the probe itself brings the program back for the rest.
  std::thread client([&] {
    std::string requests;
    for (int i = 0; i < 1000; ++i) requests += "display\nwindows\n";
    if (write(fd_, requests.data(), requests.size()) ==
        static_cast<ssize_t>(requests.size())) {
      std::string got = ReadUntil(
          fd_, [](const std::string& got) { return Count(got, "\n") >= 2000; },
          10000);
      for (size_t at = 0, eol; (eol = got.find('\n', at)) != std::string::npos;
           at = eol + 1) {
        lines.push_back(got.substr(at, eol - at));
      }
    }
    done = true;
    waiting.Wake();
  });
  while (!done) {
    wpl::InputEvent event;
    waiting.WaitEvent(&event, std::nullopt);
  }
  client.join();
  ASSERT_EQ(lines.size(), 2000u);
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i].rfind(i % 2 ? "{\"error\":" : "{\"cx\":640", 0), 0u)
        << "answer " << i << ": " << lines[i];
  }
}

// Lets the program wait until the server has closed fd; whether it did.
bool ClosedWhileWaiting(wpl::HeadlessBackend& backend, wpl::ProbeServer& server,
                        int fd) {
  wpl::ProbedBackend waiting(backend, server);
  char buf[512];
  for (int i = 0; i < 100; ++i) {
    wpl::InputEvent event;
    waiting.WaitEvent(&event, backend.Now() + 50);
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) {
    }
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
  }
  return false;
}

TEST_F(ProbeSocket, ALineLongerThanAnyRequestEndsTheConnection) {
  const struct {
    const char* name;
    std::string sent;
  } cases[] = {
      {"endless", std::string(4096, 'x')},
      {"long, then ended", std::string(300, 'x') + "\n"},
      {"after a good request", "display\n" + std::string(300, 'x') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenAndConnect());
    ASSERT_EQ(write(fd_, c.sent.data(), c.sent.size()),
              static_cast<ssize_t>(c.sent.size()));
    std::string answer;
    for (int i = 0; i < 3 && answer.find("too long") == std::string::npos;
         ++i) {
      answer += AnswerWhileWaiting(*server_, fd_);
    }
    EXPECT_NE(answer.find("too long"), std::string::npos) << answer;
    // Nothing of the long line comes back.
    EXPECT_EQ(answer.find("xxx"), std::string::npos) << answer;
    EXPECT_TRUE(ClosedWhileWaiting(backend_, *server_, fd_));
    close(fd_);
    fd_ = -1;
    server_.reset();
  }
}

TEST_F(ProbeSocket, TakesEightClientsAtATime) {
  ASSERT_NO_FATAL_FAILURE(OpenAndConnect());
  // Connecting waits while the listen queue is full: one at a time.
  std::vector<int> clients{fd_};
  fd_ = -1;
  for (int i = 0; i < 8; ++i) {
    if (i > 0) clients.push_back(Connect());
    ASSERT_GE(clients.back(), 0);
    ASSERT_EQ(write(clients.back(), "display\n", 8), 8);
    EXPECT_EQ(
        AnswerWhileWaiting(*server_, clients.back()).rfind("{\"cx\":640", 0),
        0u);
  }
  int extra = Connect();
  ASSERT_GE(extra, 0);
  std::string refused = AnswerWhileWaiting(*server_, extra);
  EXPECT_NE(refused.find("too many"), std::string::npos) << refused;
  EXPECT_TRUE(ClosedWhileWaiting(backend_, *server_, extra));
  close(extra);

  // A client that leaves makes room for the next.
  close(clients.back());
  clients.back() = Connect();
  ASSERT_EQ(write(clients.back(), "display\n", 8), 8);
  EXPECT_EQ(
      AnswerWhileWaiting(*server_, clients.back()).rfind("{\"cx\":640", 0), 0u);
  for (int fd : clients) close(fd);
}

// The probe may hold the loop for a moment, never for long.  Two seconds
// leave room for a screen's encoding under the sanitizers on a starved
// machine (gaps of up to a second were seen with sixteen such runs at once
// beside other work), and are still far below the tens of seconds an
// unbounded probe held it.
constexpr auto kMoment = std::chrono::milliseconds(2000);

::testing::AssertionResult LoopKeptTurning(Clock::duration longestGap) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(longestGap).count();
  if (longestGap < kMoment) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ms << " ms without a tick";
}

// The probe on a real desktop with a window that ticks every 10 ms and
// changes the screen every tenth tick, so that screens must be encoded
// again while requests wait.
class ProbedDesktop : public ProbeSocket {
 protected:
  void SetUp() override {
    ProbeSocket::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenAndConnect());
    probed_ = std::make_unique<wpl::ProbedBackend>(backend_, *server_);
    wpl::user::OpenDesktop(*probed_);
    WNDCLASS wc{};
    wc.lpfnWndProc = TickProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "Ticking";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND hwnd =
        CreateWindow("Ticking", "Ticking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                     0, 300, 200, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    ASSERT_TRUE(SetTimer(hwnd, 1, 10, nullptr));
  }
  void TearDown() override {
    wpl::user::CloseDesktop();
    probed_.reset();
    ProbeSocket::TearDown();
  }

  // Runs the message loop while `client` runs on a thread of its own; the
  // longest time between two ticks meanwhile, from the start to the end.
  Clock::duration LongestTickGapWhile(const std::function<void()>& client) {
    ticks_.assign(1, Clock::now());
    clientDone_ = false;
    std::thread thread([&] {
      client();
      clientDone_ = true;
    });
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    thread.join();
    Clock::duration longest{};
    for (size_t i = 1; i < ticks_.size(); ++i) {
      longest = std::max(longest, ticks_[i] - ticks_[i - 1]);
    }
    return longest;
  }

  // Asks on a connection of its own for the display and waits for the
  // answer; how long that took, or nothing without an answer.
  std::optional<Clock::duration> DisplayAnswerTime(int ms) {
    int fd = Connect();
    if (fd < 0) return std::nullopt;
    const auto asked = Clock::now();
    bool answered = write(fd, "display\n", 8) == 8 &&
                    ReadUntil(
                        fd,
                        [](const std::string& got) {
                          return got.find('\n') != std::string::npos;
                        },
                        ms)
                            .rfind("{\"cx\":", 0) == 0;
    const auto took = Clock::now() - asked;
    close(fd);
    if (!answered) return std::nullopt;
    return took;
  }

  static LONG TickProc(HWND hwnd, unsigned message, WORD wParam, LONG lParam) {
    if (message != WM_TIMER)
      return DefWindowProc(hwnd, message, wParam, lParam);
    ticks_.push_back(Clock::now());
    if (ticks_.size() % 10 == 0) {
      HDC hdc = GetDC(hwnd);
      SetPixel(hdc, ticks_.size() / 10 % 200, 0, RGB(255, 0, 0));
      ReleaseDC(hwnd, hdc);
    }
    if (clientDone_) PostQuitMessage(0);
    return 0;
  }

  static inline std::vector<Clock::time_point> ticks_;
  static inline std::atomic<bool> clientDone_{false};
  std::unique_ptr<wpl::ProbedBackend> probed_;
};

TEST_F(ProbedDesktop, AFloodOfScreenRequestsLeavesTheLoopTurning) {
  size_t screens = 0;
  const Clock::duration gap = LongestTickGapWhile([&] {
    std::string requests;
    for (int i = 0; i < 1000; ++i) requests += "screen\n";
    if (write(fd_, requests.data(), requests.size()) !=
        static_cast<ssize_t>(requests.size()))
      return;
    screens = Count(
        ReadUntil(
            fd_,
            [](const std::string& got) { return Count(got, kPngEnd) >= 1000; },
            60000),
        kPngEnd);
  });
  EXPECT_EQ(screens, 1000u);
  EXPECT_TRUE(LoopKeptTurning(gap));
}

TEST_F(ProbedDesktop, ClientsThatHangUpGoWithTheirRequests) {
  std::optional<Clock::duration> answerTime;
  size_t refused = 0;
  const Clock::duration gap = LongestTickGapWhile([&] {
    // Every place taken by a client that asks for far more than it waits
    // for.
    std::vector<int> flooders{fd_};
    fd_ = -1;
    for (int i = 1; i < 8; ++i) flooders.push_back(Connect());
    for (int fd : flooders) WriteUntilFull(fd, "screen\n");
    for (int fd : flooders) close(fd);
    // The places are free again at once, and a new client is not kept
    // waiting behind what the others left.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<int> clients;
    for (int i = 0; i < 7; ++i) clients.push_back(Connect());
    answerTime = DisplayAnswerTime(5000);
    for (int fd : clients) {
      if (write(fd, "display\n", 8) != 8 || ReadUntil(
                                                fd,
                                                [](const std::string& got) {
                                                  return got.find('\n') !=
                                                         std::string::npos;
                                                },
                                                5000)
                                                    .rfind("{\"cx\":", 0) != 0)
        ++refused;
      close(fd);
    }
  });
  ASSERT_TRUE(answerTime);
  EXPECT_LT(*answerTime, kMoment);
  EXPECT_EQ(refused, 0u);
  EXPECT_TRUE(LoopKeptTurning(gap));
}

TEST_F(ProbedDesktop, AClientThatNeverReadsIsNotReadEither) {
  size_t written = 0;
  std::optional<Clock::duration> answerTime;
  const Clock::duration gap = LongestTickGapWhile([&] {
    const auto until = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < until) {
      written += WriteUntilFull(fd_, "screen\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    answerTime = DisplayAnswerTime(5000);
  });
  // What the socket buffers hold and what the server reads ahead, no more.
  EXPECT_LT(written, size_t{1} << 20);
  ASSERT_TRUE(answerTime);
  EXPECT_LT(*answerTime, kMoment);
  EXPECT_TRUE(LoopKeptTurning(gap));
}

}  // namespace
