#include "host/probe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "host/probe_tree.h"
#include "user/core/desktop.h"

namespace wpl {
namespace {

constexpr size_t kMaxRequestLine = 256;
constexpr size_t kMaxConnections = 8;
constexpr size_t kMaxAcceptsPerTurn = 16;
// Requests read ahead of their answers, and answers waiting for a client
// to take them: past either, the connection is not read until it drains.
// Pausing rather than dropping keeps a client that pipelines its requests
// working; the socket's own buffer then holds it back.
constexpr size_t kMaxPendingInput = 4096;
constexpr size_t kMaxQueuedOutput = size_t{1} << 20;
// Answering goes on this long or this many answers at most, then, while
// the loop has other work, rests as long as it took.
constexpr std::chrono::milliseconds kAnswerSlice{8};
constexpr size_t kMaxAnswersPerTurn = 64;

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
  mode_t oldMask = umask(0177);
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

bool ProbeServer::Serve(bool loopIdle) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return false;
  }
  // The watcher stays parked until ready_ is cleared below.  Clients that
  // hung up leave before new ones are counted against the limit.
  PollConnections();
  CloseFinished();
  Accept();
  AnswerSome(loopIdle);
  for (Connection& c : connections_) {
    if (!c.gone && c.outBytes > 0) Flush(c);
  }
  CloseFinished();
  // With requests left the watcher stays parked: the program comes back.
  if (std::ranges::any_of(connections_, MayAnswer)) return true;
  RebuildWatchList();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_ = false;
  }
  changed_.notify_all();
  return false;
}

void ProbeServer::Accept() {
  for (size_t i = 0; i < kMaxAcceptsPerTurn; ++i) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (connections_.size() >= kMaxConnections) {
      const std::string busy = ErrorJson("too many probe connections");
      [[maybe_unused]] ssize_t n =
          send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      close(fd);
      continue;
    }
    connections_.emplace_back().fd = fd;
  }
}

// What a connection waits for: requests only while it has room for them
// and takes its answers, so that a client that never reads is not read
// from either.  A hang-up is reported whatever is asked for.
short ProbeServer::Events(const Connection& c) {
  short events = 0;
  if (!c.closing && c.in.size() < kMaxPendingInput &&
      c.outBytes < kMaxQueuedOutput)
    events |= POLLIN;
  if (c.outBytes > 0) events |= POLLOUT;
  return events;
}

void ProbeServer::PollConnections() {
  std::vector<pollfd> fds;
  fds.reserve(connections_.size());
  for (const Connection& c : connections_) {
    fds.push_back(pollfd{c.fd, Events(c), 0});
  }
  if (poll(fds.data(), fds.size(), 0) <= 0) return;
  for (size_t i = 0; i < fds.size(); ++i) {
    Connection& c = connections_[i];
    if (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      c.gone = true;
    } else if (fds[i].revents & POLLIN) {
      Read(c);
    }
  }
}

void ProbeServer::Read(Connection& c) {
  char buf[kMaxPendingInput];
  ssize_t n = recv(c.fd, buf, kMaxPendingInput - c.in.size(), 0);
  if (n > 0) {
    c.in.append(buf, n);
  } else if (n == 0) {
    c.closing = true;  // a half-close still takes the answers
  } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    c.gone = true;
  }
  size_t eol = c.in.rfind('\n');
  size_t unfinished =
      eol == std::string::npos ? c.in.size() : c.in.size() - eol - 1;
  if (unfinished > kMaxRequestLine) CutOff(c);
}

bool ProbeServer::MayAnswer(const Connection& c) {
  return !c.gone && c.outBytes < kMaxQueuedOutput &&
         c.in.find('\n') != std::string::npos;
}

void ProbeServer::AnswerSome(bool loopIdle) {
  const Clock::time_point start = Clock::now();
  if ((!loopIdle && start < restUntil_) || connections_.empty()) return;
  size_t answered = 0;
  size_t idle = 0;  // connections in a row with nothing to answer
  while (idle < connections_.size() && answered < kMaxAnswersPerTurn &&
         Clock::now() - start < kAnswerSlice) {
    Connection& c = connections_[nextToAnswer_ % connections_.size()];
    nextToAnswer_ = (nextToAnswer_ + 1) % connections_.size();
    if (!MayAnswer(c)) {
      ++idle;
      continue;
    }
    idle = 0;
    AnswerOne(c);
    ++answered;
  }
  // As long again for input, painting and the serial line.
  const Clock::time_point end = Clock::now();
  if (answered > 0) restUntil_ = end + (end - start);
}

void ProbeServer::AnswerOne(Connection& c) {
  const size_t eol = c.in.find('\n');
  std::string request = c.in.substr(0, eol);
  c.in.erase(0, eol + 1);
  if (request.size() > kMaxRequestLine) {
    CutOff(c);
    return;
  }
  if (!request.empty() && request.back() == '\r') request.pop_back();
  Queue(c, AnswerTo(request));
}

// A line longer than any request: not a client that speaks the protocol.
void ProbeServer::CutOff(Connection& c) {
  Queue(c, std::make_shared<const std::string>(
               ErrorJson("request line too long")));
  c.in.clear();
  c.closing = true;
}

void ProbeServer::Queue(Connection& c, Answer answer) {
  c.outBytes += answer->size();
  c.out.push_back(std::move(answer));
}

// Sends what the socket takes now and no more.
void ProbeServer::Flush(Connection& c) {
  while (!c.out.empty()) {
    const std::string& front = *c.out.front();
    ssize_t n = send(c.fd, front.data() + c.sentOfFront,
                     front.size() - c.sentOfFront, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.sentOfFront += n;
      c.outBytes -= n;
      if (c.sentOfFront == front.size()) {
        c.out.pop_front();
        c.sentOfFront = 0;
      }
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) c.gone = true;
      return;
    }
  }
}

// A client that hung up goes with everything it asked for.
void ProbeServer::CloseFinished() {
  std::erase_if(connections_, [](const Connection& c) {
    const bool finished = c.gone || (c.closing && c.outBytes == 0 &&
                                     c.in.find('\n') == std::string::npos);
    if (finished) close(c.fd);
    return finished;
  });
}

void ProbeServer::RebuildWatchList() {
  std::vector<pollfd> watch;
  watch.push_back(pollfd{listenFd_, POLLIN, 0});
  for (const Connection& c : connections_) {
    watch.push_back(pollfd{c.fd, Events(c), 0});
  }
  std::lock_guard<std::mutex> lock(mutex_);
  watch_ = std::move(watch);
}

ProbeServer::Answer ProbeServer::AnswerTo(const std::string& request) {
  if (request == "tree") {
    return std::make_shared<const std::string>(WindowTreeJson() + "\n");
  }
  if (request == "screen") return ScreenPng();
  if (request == "display") {
    std::string out = "{\"cx\":" + std::to_string(wakeTarget_.Width()) +
                      ",\"cy\":" + std::to_string(wakeTarget_.Height());
    std::string more = describe_();
    if (!more.empty()) out += "," + more;
    return std::make_shared<const std::string>(out + "}\n");
  }
  return std::make_shared<const std::string>(
      ErrorJson("unknown request '" + request +
                "'; requests are tree, screen and display"));
}

ProbeServer::Answer ProbeServer::ScreenPng() {
  user::SnapshotScreen(shot_);
  if (!png_ || shot_.cx != pngCx_ || shot_.cy != pngCy_ ||
      shot_.px != pngPixels_) {
    std::vector<uint8_t> png = gdi::EncodePng(shot_);
    png_ = std::make_shared<const std::string>(png.begin(), png.end());
    // The old pixels become the next snapshot's room: a probe asked for
    // the screen again and again allocates no screen each time.
    std::swap(pngPixels_, shot_.px);
    pngCx_ = shot_.cx;
    pngCy_ = shot_.cy;
    shot_.px.resize(pngPixels_.size());
  }
  return png_;
}

bool ProbedBackend::WaitEvent(InputEvent* pEvent,
                              std::optional<uint64_t> deadline) {
  for (;;) {
    // A wait that may last is one with nothing else to do.
    const bool idle = !deadline || *deadline > inner_.Now();
    const bool more = server_.Serve(idle);
    // With requests left, only look for input before answering more.
    if (inner_.WaitEvent(pEvent, more ? inner_.Now() : deadline)) return true;
    if (woken_.exchange(false)) return false;
    if (deadline && inner_.Now() >= *deadline) return false;
  }
}

void ProbedBackend::Wake() {
  woken_.store(true);
  inner_.Wake();
}

}  // namespace wpl
