// A TCP connection made without blocking: the name is resolved by the C
// library's asynchronous resolver and each address is tried with a
// non-blocking connect, so that the caller only ever polls.
#pragma once

#include <netdb.h>

#include <chrono>
#include <memory>
#include <string>

namespace wpl::serial {

class Connector {
 public:
  enum class State { kIdle, kResolving, kConnecting, kConnected, kFailed };
  // The resolver's request; opaque.
  struct Request;

  Connector();
  ~Connector();
  Connector(const Connector&) = delete;
  Connector& operator=(const Connector&) = delete;

  // Begins resolving host:port; the whole attempt fails after `timeout`.
  void Start(const std::string& host, const std::string& port,
             std::chrono::milliseconds timeout);
  // Advances the attempt as far as it goes without waiting.
  State Poll();
  // Advances the attempt until it is done, waiting at most until its
  // deadline.
  State Wait();
  // Drops an attempt in progress.
  void Cancel();

  // The connected socket, handed over (non-blocking, close-on-exec).
  int TakeSocket();
  // After kFailed: errno of the failure (ETIMEDOUT past the deadline, 0 when
  // the name did not resolve) and a description such as "cannot resolve
  // the name: Name or service not known".
  int Error() const { return err_; }
  const std::string& Failure() const { return failure_; }

 private:
  void Fail(int err, std::string what);
  void TryNext();
  bool CheckConnect();

  State state_ = State::kIdle;
  std::unique_ptr<Request> request_;
  addrinfo* next_ = nullptr;
  int fd_ = -1;
  int lastErr_ = 0;
  std::chrono::steady_clock::time_point deadline_{};
  std::chrono::milliseconds timeout_{};
  int err_ = 0;
  std::string failure_;
};

}  // namespace wpl::serial
