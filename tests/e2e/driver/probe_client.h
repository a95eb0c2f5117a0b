// The driver's end of a running program's probe socket.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json.h"

namespace e2e {

class ProbeClient {
 public:
  // Connects to the socket at `path`, trying again until the program
  // answers or ms pass.
  static std::unique_ptr<ProbeClient> Connect(const std::string& path, int ms,
                                              std::string* pError);
  ~ProbeClient();

  // A request answered with one line of JSON ("tree", "display"); nothing
  // when no valid answer came within ms.
  std::optional<Json> Request(const std::string& request, int ms = 5000);
  // The screen as PNG data.
  std::optional<std::vector<uint8_t>> Screen(int ms = 5000);

 private:
  explicit ProbeClient(int fd) : fd_(fd) {}
  bool Send(const std::string& line);
  // Reads more into buffer_ until the deadline; false on end or timeout.
  bool ReadMore(std::chrono::steady_clock::time_point deadline);

  const int fd_;
  std::string buffer_;
};

}  // namespace e2e
