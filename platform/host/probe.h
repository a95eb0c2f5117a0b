// The probe interface: an outside driver (an end-to-end test, a curious
// user with socat) connects to a Unix socket and sends one request per line:
//
//   tree     the window tree, one line of JSON (see probe_tree.h)
//   screen   a PNG of the screen; PNG data ends with its IEND chunk
//   display  the backend and the screen size (for SDL also where the host
//            window and the picture in it are), one line of JSON
//
// Anything else is answered with {"error":"..."}.  Requests are answered on
// the program's own thread while it waits for input; a small watcher thread
// only notices that a socket is ready and wakes the wait.
//
// No client can hold the program: answering goes on for a few milliseconds
// (or one picture of a changed screen) at a time, and while the loop has
// other work it gets as long again; a client that does not read its
// answers is not read from either, and one that hung up is dropped with
// everything it asked for.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

#include "screen/backend.h"
#include "wpl/surface.h"

namespace wpl {

class ProbeServer {
 public:
  // Listens on `path`, replacing a stale socket but never another file or a
  // socket that a running program still answers on.  Only the user may
  // connect.  `describe` gives the JSON members of the display request.
  // The watcher wakes `wakeTarget` when a request is ready.
  static std::unique_ptr<ProbeServer> Open(
      const std::string& path, DisplayBackend& wakeTarget,
      std::function<std::string()> describe, std::string* pError);
  ~ProbeServer();

  // Takes connections and requests, answers some and sends what the
  // sockets take; returns at once.  `loopIdle` says the loop has nothing
  // else to do, so answering owes it no rest.  True when requests are left
  // for another call soon; false when the watcher will wake the program.
  // Only from the program's thread.
  bool Serve(bool loopIdle);

 private:
  using Answer = std::shared_ptr<const std::string>;
  struct Connection {
    int fd = -1;
    std::string in;          // requests read and not yet answered
    std::deque<Answer> out;  // answers not yet sent
    size_t sentOfFront = 0;  // bytes of out.front() already sent
    size_t outBytes = 0;     // bytes in out, less sentOfFront
    bool closing = false;    // read no more; close once answered and sent
    bool gone = false;       // the client hung up: drop at once
  };
  using Clock = std::chrono::steady_clock;

  ProbeServer(std::string path, int listenFd, DisplayBackend& wakeTarget,
              std::function<std::string()> describe);
  void Watch();
  void Accept();
  void PollConnections();
  static short Events(const Connection& c);
  void Read(Connection& c);
  void AnswerSome(bool loopIdle);
  static bool MayAnswer(const Connection& c);
  void AnswerOne(Connection& c);
  void CutOff(Connection& c);
  void Queue(Connection& c, Answer answer);
  void Flush(Connection& c);
  void CloseFinished();
  Answer AnswerTo(const std::string& request);
  Answer ScreenPng();
  void RebuildWatchList();

  const std::string path_;
  const int listenFd_;
  DisplayBackend& wakeTarget_;
  const std::function<std::string()> describe_;
  std::vector<Connection> connections_;
  size_t nextToAnswer_ = 0;  // where the round of answering starts
  Clock::time_point restUntil_{};
  // The screen drawn for the last request, and the last screen sent with
  // its PNG: a screen that did not change is not encoded again.
  Surface shot_;
  std::vector<uint32_t> pngPixels_;
  int pngCx_ = 0;
  int pngCy_ = 0;
  Answer png_;

  // Hand-off between the watcher and the program's thread: while `ready_`
  // the program owns the sockets, otherwise the watcher polls `watch_`.
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ready_ = false;
  bool stopping_ = false;
  std::vector<pollfd> watch_;
  int stopPipe_[2] = {-1, -1};
  std::thread watcher_;
};

// A backend whose waits also serve probe requests.
class ProbedBackend : public DisplayBackend {
 public:
  ProbedBackend(DisplayBackend& inner, ProbeServer& server)
      : inner_(inner), server_(server) {}

  int Width() const override { return inner_.Width(); }
  int Height() const override { return inner_.Height(); }
  uint64_t Now() override { return inner_.Now(); }
  void Present(const Surface& pixels, const RECT& rcScreen) override {
    inner_.Present(pixels, rcScreen);
  }
  bool WaitEvent(InputEvent* pEvent, std::optional<uint64_t> deadline) override;
  void Wake() override;
  void SetTitle(const std::string& title) override { inner_.SetTitle(title); }
  HostClipboard& Clipboard() override { return inner_.Clipboard(); }

 private:
  DisplayBackend& inner_;
  ProbeServer& server_;
  // Set by Wake(), so that the desktop's own wake-ups are told apart from
  // the watcher's.
  std::atomic<bool> woken_{false};
};

}  // namespace wpl
