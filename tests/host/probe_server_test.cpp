// The probe socket: which paths it takes over, who may connect, and
// answers given while the program waits.
#include "host/probe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "screen/headless.h"

namespace {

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
  EXPECT_EQ(st.st_mode & 077, 0u);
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

TEST_F(ProbeSocket, AnEndlessLineIsCutOff) {
  ASSERT_NO_FATAL_FAILURE(OpenAndConnect());
  std::string flood(4096, 'x');
  ASSERT_EQ(write(fd_, flood.data(), flood.size()),
            static_cast<ssize_t>(flood.size()));
  std::string answer = AnswerWhileWaiting(*server_, fd_);
  EXPECT_NE(answer.find("too long"), std::string::npos) << answer;
  // Then the server closes the connection.
  char byte;
  wpl::ProbedBackend waiting(backend_, *server_);
  bool closed = false;
  for (int i = 0; i < 100 && !closed; ++i) {
    wpl::InputEvent event;
    waiting.WaitEvent(&event, backend_.Now() + 50);
    closed = recv(fd_, &byte, 1, MSG_DONTWAIT) == 0;
  }
  EXPECT_TRUE(closed);
}

}  // namespace
