// A private X server for one test: Xvfb on the first free display number,
// ready once it has said which one it took.
#pragma once

#include <memory>
#include <string>

#include "process.h"

namespace e2e {

class Xvfb {
 public:
  // Starts a cx x cy screen of `depth` bits a pixel and waits (at most ms)
  // until it accepts connections.
  static std::unique_ptr<Xvfb> Start(int cx, int cy, int ms,
                                     std::string* pError, int depth = 24);

  // ":N", for DISPLAY.
  const std::string& Display() const { return display_; }

 private:
  Xvfb(std::unique_ptr<Process> server, std::string display)
      : server_(std::move(server)), display_(std::move(display)) {}

  std::unique_ptr<Process> server_;
  const std::string display_;
};

}  // namespace e2e
