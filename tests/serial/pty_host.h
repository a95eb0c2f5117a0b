// A pseudo-terminal whose master side plays the host, for tests of the
// serial layer and of the program's port handling.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace serial_test {

class PtyHost {
 public:
  PtyHost();
  ~PtyHost();
  PtyHost(const PtyHost&) = delete;
  PtyHost& operator=(const PtyHost&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  int Master() const { return master_; }
  // A descriptor of the slave opened before the layer opens it, to look at
  // the slave's settings and input queue as `stty -F` would.
  int Observer() const { return observer_; }

  // Closes the host's side: the slave hangs up, as a pulled adapter does.
  void CloseMaster();
  void CloseObserver();

  // Sends as much of `bytes` as the pseudo-terminal takes now.
  size_t Send(std::string_view bytes);
  // Receives what the slave sent until `n` bytes are in or `bound` passes.
  std::string Receive(size_t n, std::chrono::milliseconds bound =
                                    std::chrono::milliseconds(5000));
  // Bytes waiting in the slave's input queue.
  int SlaveInputQueued() const;
  // Waits until the slave's input queue holds `n` bytes or `bound` passes.
  bool WaitSlaveInput(int n, std::chrono::milliseconds bound =
                                 std::chrono::milliseconds(5000)) const;

 private:
  int master_ = -1;
  int observer_ = -1;
  std::string slavePath_;
};

}  // namespace serial_test
