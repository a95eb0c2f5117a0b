#include "serial/net_connect.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace wpl::serial {

// The resolver's request and the strings it points into, which must live
// until the resolver is done with them.
struct Connector::Request {
  std::string host, port;
  addrinfo hints{};
  gaicb cb{};
  ~Request() {
    if (cb.ar_result) freeaddrinfo(cb.ar_result);
  }
};

namespace {

// Requests the resolver could not cancel: it still writes into them, so
// they are kept until it has finished and freed on a later start.  Never
// destroyed: at exit the resolver may still be writing.
std::vector<std::unique_ptr<Connector::Request>>& Orphans() {
  static auto& orphans = *new std::vector<std::unique_ptr<Connector::Request>>;
  return orphans;
}

void ReapOrphans() {
  auto& orphans = Orphans();
  std::erase_if(orphans, [](const std::unique_ptr<Connector::Request>& r) {
    return gai_error(&r->cb) != EAI_INPROGRESS;
  });
}

// Interactive keystrokes go out at once, and a server that vanished
// without a word is noticed within half a minute.
void TuneSocket(int fd) {
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  int idle = 10, interval = 5, count = 3;
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

}  // namespace

Connector::Connector() = default;
Connector::~Connector() { Cancel(); }

void Connector::Start(const std::string& host, const std::string& port,
                      std::chrono::milliseconds timeout) {
  Cancel();
  ReapOrphans();
  timeout_ = timeout;
  deadline_ = std::chrono::steady_clock::now() + timeout;
  err_ = lastErr_ = 0;
  failure_.clear();
  request_ = std::make_unique<Request>();
  request_->host = host;
  request_->port = port;
  request_->hints.ai_family = AF_UNSPEC;
  request_->hints.ai_socktype = SOCK_STREAM;
  request_->cb.ar_name = request_->host.c_str();
  request_->cb.ar_service = request_->port.c_str();
  request_->cb.ar_request = &request_->hints;
  gaicb* list[] = {&request_->cb};
  int rc = getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr);
  if (rc != 0) {
    request_.reset();
    Fail(0, std::string("cannot resolve the name: ") + gai_strerror(rc));
    return;
  }
  state_ = State::kResolving;
}

Connector::State Connector::Poll() {
  if (state_ == State::kResolving) {
    int rc = gai_error(&request_->cb);
    if (rc == EAI_INPROGRESS) {
      // fall through to the deadline
    } else if (rc != 0) {
      request_.reset();
      Fail(0, std::string("cannot resolve the name: ") + gai_strerror(rc));
      return state_;
    } else {
      next_ = request_->cb.ar_result;
      state_ = State::kConnecting;
      TryNext();
    }
  }
  if (state_ == State::kConnecting && CheckConnect()) return state_;
  if ((state_ == State::kResolving || state_ == State::kConnecting) &&
      std::chrono::steady_clock::now() >= deadline_) {
    Cancel();
    Fail(ETIMEDOUT, "no answer within " +
                        std::to_string((timeout_.count() + 999) / 1000) + " s");
  }
  return state_;
}

Connector::State Connector::Wait() {
  using namespace std::chrono;
  for (;;) {
    State state = Poll();
    if (state != State::kResolving && state != State::kConnecting) return state;
    auto left = duration_cast<milliseconds>(deadline_ - steady_clock::now());
    // Short slices: a refused address must let the next one be tried.
    int wait = int(std::clamp<milliseconds::rep>(left.count(), 1, 50));
    if (state == State::kResolving) {
      const gaicb* list[] = {&request_->cb};
      timespec ts{0, long(wait) * 1000000};
      gai_suspend(list, 1, &ts);
    } else {
      pollfd pfd{fd_, POLLOUT, 0};
      poll(&pfd, 1, wait);
    }
  }
}

void Connector::Cancel() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  next_ = nullptr;
  if (request_ && gai_cancel(&request_->cb) == EAI_NOTCANCELED)
    Orphans().push_back(std::move(request_));
  request_.reset();
  state_ = State::kIdle;
}

int Connector::TakeSocket() {
  int fd = fd_;
  fd_ = -1;
  request_.reset();
  state_ = State::kIdle;
  return fd;
}

void Connector::Fail(int err, std::string what) {
  err_ = err;
  failure_ = std::move(what);
  state_ = State::kFailed;
}

// Starts a connect to the next address that takes one; fails with the
// last error when none is left.
void Connector::TryNext() {
  while (next_) {
    addrinfo* ai = next_;
    next_ = ai->ai_next;
    int fd =
        socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
               ai->ai_protocol);
    if (fd < 0) {
      lastErr_ = errno;
      continue;
    }
    if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0 || errno == EINPROGRESS) {
      fd_ = fd;
      return;
    }
    lastErr_ = errno;
    close(fd);
  }
  request_.reset();
  Fail(lastErr_, std::string("cannot connect: ") + std::strerror(lastErr_));
}

// True when the attempt has ended, connected or failed.
bool Connector::CheckConnect() {
  while (state_ == State::kConnecting) {
    pollfd pfd{fd_, POLLOUT, 0};
    if (poll(&pfd, 1, 0) <= 0) return false;
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err == 0) {
      TuneSocket(fd_);
      state_ = State::kConnected;
      return true;
    }
    lastErr_ = err;
    close(fd_);
    fd_ = -1;
    TryNext();
  }
  return true;
}

}  // namespace wpl::serial
