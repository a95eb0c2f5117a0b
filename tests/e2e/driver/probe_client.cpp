/*
 * Talks to a running program over a Unix stream socket: a request goes out as one line, and the
 * answer is collected in a buffer until it is complete or the time is up. A JSON answer ends at a
 * newline, while a picture has no such mark, so its end is found by walking the PNG chunks. Both
 * kinds of request share the buffer and clear it first, so only one can be under way at a time.
 */
#include "probe_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// Leaves out the literal's closing zero. The signature holds no zero byte itself, so comparing it
// as a C string covers all eight bytes.
constexpr size_t kPngSignatureSize = 8;

// The step through uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
// spread its sign over the higher bits.
uint32_t BigEndian32(const std::string& s, size_t at) {
  auto b = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at + i]));
  };
  return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// The size of the complete PNG data at the start of s (up to and including
// its IEND chunk), 0 while it is still incomplete.
size_t CompletePngSize(const std::string& s) {
  size_t at = kPngSignatureSize;
  // Each chunk has 12 bytes around its data: length, type and checksum, 4 each. An IEND with
  // length 0 thus ends 12 bytes after it starts.
  while (at + 12 <= s.size()) {
    uint32_t length = BigEndian32(s, at);
    size_t end = at + 12 + length;
    if (end > s.size()) return 0;
    if (s.compare(at + 4, 4, "IEND") == 0) return end;
    at = end;
  }
  return 0;
}

}  // namespace

std::unique_ptr<ProbeClient> ProbeClient::Connect(const std::string& path,
                                                  int ms, std::string* pError) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Equal length is refused too, because the copy below includes the closing zero.
  if (path.size() >= sizeof addr.sun_path) {
    *pError = "socket path too long";
    return nullptr;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    // Each attempt gets a new socket, and the failed one is closed before the next.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      *pError = std::string("socket: ") + std::strerror(errno);
      return nullptr;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      return std::unique_ptr<ProbeClient>(new ProbeClient(fd));
    }
    // Saved first, as close may change errno before the message is made.
    int error = errno;
    close(fd);
    if (Clock::now() >= deadline) {
      *pError = "no answer on " + path + ": " + std::strerror(error);
      return nullptr;
    }
    // The program creates the socket while it starts; ask again shortly.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ProbeClient::~ProbeClient() { close(fd_); }

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed peer into an error return; otherwise SIGPIPE could end the test program.
bool ProbeClient::Send(const std::string& line) {
  std::string data = line + "\n";
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

// Waits only for what is left until the deadline, so an answer arriving in many pieces cannot
// stretch the caller's limit.
bool ProbeClient::ReadMore(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                  deadline - Clock::now())
                  .count();
  if (left <= 0) return false;
  pollfd pfd{fd_, POLLIN, 0};
  if (poll(&pfd, 1, static_cast<int>(left)) <= 0) return false;
  char buf[65536];
  ssize_t n = read(fd_, buf, sizeof buf);
  if (n <= 0) return false;
  buffer_.append(buf, n);
  return true;
}

std::optional<Json> ProbeClient::Request(const std::string& request, int ms) {
  // Drops what an earlier request left behind, such as an answer that came after its timeout and
  // had already been read.
  buffer_.clear();
  if (!Send(request)) return std::nullopt;
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  size_t eol;
  while ((eol = buffer_.find('\n')) == std::string::npos) {
    if (!ReadMore(deadline)) return std::nullopt;
  }
  return Json::Parse(std::string_view(buffer_).substr(0, eol));
}

std::optional<std::vector<uint8_t>> ProbeClient::Screen(int ms) {
  buffer_.clear();
  if (!Send("screen")) return std::nullopt;
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  size_t size = 0;
  while ((size = CompletePngSize(buffer_)) == 0) {
    // Once eight bytes are in, anything but a PNG is given up at once instead of being awaited
    // until the deadline.
    if (buffer_.size() >= kPngSignatureSize &&
        buffer_.compare(0, kPngSignatureSize, kPngSignature) != 0) {
      return std::nullopt;
    }
    if (!ReadMore(deadline)) return std::nullopt;
  }
  return std::vector<uint8_t>(buffer_.begin(), buffer_.begin() + size);
}

}  // namespace e2e
