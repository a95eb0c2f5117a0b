#include "host/probe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "host/probe_tree.h"
#include "user/core/desktop.h"

namespace wpl {
namespace {

constexpr size_t kMaxRequestLine = 256;
constexpr size_t kMaxConnections = 8;

bool FillAddress(const std::string& path, sockaddr_un* pAddr) {
  std::memset(pAddr, 0, sizeof *pAddr);
  pAddr->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof pAddr->sun_path) return false;
  std::memcpy(pAddr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when a program answers on the socket at `addr`.
bool SocketAnswers(const sockaddr_un& addr) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool answers =
      connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return answers;
}

std::string ErrorJson(const std::string& message) {
  return "{\"error\":" + JsonString(message) + "}\n";
}

}  // namespace

std::unique_ptr<ProbeServer> ProbeServer::Open(
    const std::string& path, DisplayBackend& wakeTarget,
    std::function<std::string()> describe, std::string* pError) {
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) {
    *pError = "probe socket path unusable: " + path;
    return nullptr;
  }
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      *pError = path + " exists and is not a socket; the probe is off";
      return nullptr;
    }
    if (SocketAnswers(addr)) {
      *pError = path + " is in use by a running program; the probe is off";
      return nullptr;
    }
    unlink(path.c_str());
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *pError =
        std::string("cannot make the probe socket: ") + std::strerror(errno);
    return nullptr;
  }
  // The screen and the window texts are the user's business only.
  mode_t oldMask = umask(077);
  int bound = bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  umask(oldMask);
  if (bound != 0 || listen(fd, 4) != 0) {
    *pError = "cannot listen on " + path + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  std::unique_ptr<ProbeServer> server(
      new ProbeServer(path, fd, wakeTarget, std::move(describe)));
  if (pipe2(server->stopPipe_, O_CLOEXEC) != 0) {
    *pError =
        std::string("cannot start the probe watcher: ") + std::strerror(errno);
    return nullptr;
  }
  server->RebuildWatchList();
  server->watcher_ = std::thread([s = server.get()] { s->Watch(); });
  return server;
}

ProbeServer::ProbeServer(std::string path, int listenFd,
                         DisplayBackend& wakeTarget,
                         std::function<std::string()> describe)
    : path_(std::move(path)),
      listenFd_(listenFd),
      wakeTarget_(wakeTarget),
      describe_(std::move(describe)) {}

ProbeServer::~ProbeServer() {
  if (watcher_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(stopPipe_[1], &byte, 1);
    watcher_.join();
  }
  for (int fd : stopPipe_) {
    if (fd >= 0) close(fd);
  }
  for (Connection& c : connections_) close(c.fd);
  close(listenFd_);
  unlink(path_.c_str());
}

void ProbeServer::Watch() {
  for (;;) {
    std::vector<pollfd> fds;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return !ready_ || stopping_; });
      if (stopping_) return;
      fds = watch_;
    }
    fds.push_back(pollfd{stopPipe_[0], POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds.back().revents) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_ = true;
    }
    wakeTarget_.Wake();
  }
}

void ProbeServer::Serve() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return;
  }
  // The watcher stays parked until ready_ is cleared below.
  Accept();
  for (Connection& c : connections_) {
    if (!c.closing) Read(c);
    Flush(c);
  }
  for (Connection& c : connections_) {
    if (c.closing && c.out.empty()) {
      close(c.fd);
      c.fd = -1;
    }
  }
  std::erase_if(connections_, [](const Connection& c) { return c.fd < 0; });
  RebuildWatchList();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_ = false;
  }
  changed_.notify_all();
}

void ProbeServer::Accept() {
  for (;;) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (connections_.size() >= kMaxConnections) {
      close(fd);
      continue;
    }
    connections_.push_back(Connection{fd, {}, {}, false});
  }
}

void ProbeServer::Read(Connection& c) {
  char buf[512];
  for (;;) {
    ssize_t n = read(c.fd, buf, sizeof buf);
    if (n > 0) {
      c.in.append(buf, n);
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) c.closing = true;
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  size_t eol;
  while ((eol = c.in.find('\n')) != std::string::npos) {
    std::string request = c.in.substr(0, eol);
    c.in.erase(0, eol + 1);
    if (!request.empty() && request.back() == '\r') request.pop_back();
    c.out += Answer(request);
  }
  if (c.in.size() > kMaxRequestLine) {
    c.out += ErrorJson("request line too long");
    c.in.clear();
    c.closing = true;
  }
}

void ProbeServer::Flush(Connection& c) {
  while (!c.out.empty()) {
    ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
    if (n > 0) {
      c.out.erase(0, n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno != EAGAIN) {
        c.out.clear();
        c.closing = true;
      }
      return;
    }
  }
}

void ProbeServer::RebuildWatchList() {
  std::vector<pollfd> watch;
  watch.push_back(pollfd{listenFd_, POLLIN, 0});
  for (const Connection& c : connections_) {
    short events = c.closing ? 0 : POLLIN;
    if (!c.out.empty()) events |= POLLOUT;
    watch.push_back(pollfd{c.fd, events, 0});
  }
  std::lock_guard<std::mutex> lock(mutex_);
  watch_ = std::move(watch);
}

std::string ProbeServer::Answer(const std::string& request) {
  if (request == "tree") return WindowTreeJson() + "\n";
  if (request == "screen") {
    std::vector<uint8_t> png = gdi::EncodePng(user::Screen());
    return std::string(png.begin(), png.end());
  }
  if (request == "display") {
    std::string out = "{\"cx\":" + std::to_string(wakeTarget_.Width()) +
                      ",\"cy\":" + std::to_string(wakeTarget_.Height());
    std::string more = describe_();
    if (!more.empty()) out += "," + more;
    return out + "}\n";
  }
  return ErrorJson("unknown request '" + request +
                   "'; requests are tree, screen and display");
}

bool ProbedBackend::WaitEvent(InputEvent* pEvent,
                              std::optional<uint64_t> deadline) {
  for (;;) {
    server_.Serve();
    if (inner_.WaitEvent(pEvent, deadline)) return true;
    if (woken_.exchange(false)) return false;
    if (deadline && inner_.Now() >= *deadline) return false;
  }
}

void ProbedBackend::Wake() {
  woken_.store(true);
  inner_.Wake();
}

}  // namespace wpl
