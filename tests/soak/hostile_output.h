// What a hostile host sends: bursts of escape sequences with wild
// parameters, 8-bit noise, control codes, lines far longer than the screen
// and floods as large as the run allows, each followed by a pause.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace soak {

struct Burst {
  const char* kind;
  std::string bytes;
  int pauseMs;  // the host's silence after the burst
};

class HostileOutput {
 public:
  // Floods are at most `maxFlood` bytes.
  HostileOutput(std::mt19937& rng, size_t maxFlood)
      : rng_(rng), maxFlood_(maxFlood) {}

  Burst Next();

 private:
  int Uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
  }
  std::string EscapeSoup(int n);
  std::string Noise(int n);
  std::string LongLine(int n);
  std::string Flood(size_t n);
  std::string Parameters();

  std::mt19937& rng_;
  const size_t maxFlood_;
};

}  // namespace soak
