// What a process holds, read from /proc, and whether it stayed flat over a
// run.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace soak {

struct Sample {
  double seconds;  // since the run began
  long rssKb;
  int fds;
};

// Resident memory; -1 when the process is gone.
long RssKb(pid_t pid);
// Open descriptors; -1 when the process is gone.
int OpenFds(pid_t pid);

// How long memory may settle before it must stay flat.
double WarmUp(double seconds);

// The peaks of the two halves of the run after the warm-up; zero in a half
// without samples.
struct Peaks {
  Sample first{0, 0, 0};
  Sample second{0, 0, 0};
};
Peaks PeaksPastWarmUp(const std::vector<Sample>& samples, double seconds);

// Adds a failure to `failures` for memory or descriptors that grew after the
// warm-up of a run of `seconds`.
void CheckFlat(const std::vector<Sample>& samples, double seconds,
               std::vector<std::string>& failures);

}  // namespace soak
