#include "resource_use.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace soak {

long RssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

int OpenFds(pid_t pid) {
  DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!dir) return -1;
  int n = 0;
  while (dirent* e = readdir(dir)) n += e->d_name[0] != '.';
  closedir(dir);
  return n;
}

double WarmUp(double seconds) { return std::max(15.0, seconds / 10); }

// Past the warm-up (a tenth of the run, at least 15 s) the rest of the run
// is cut in halves: the peak memory of the second may pass that of the
// first by 5% plus 8 MB at most (what windows happen to be open moves it
// that much), the peak count of descriptors not at all.  A leak grows
// steadily and shows in the second half.
Peaks PeaksPastWarmUp(const std::vector<Sample>& samples, double seconds) {
  const double warmUp = WarmUp(seconds);
  const double middle = (warmUp + seconds) / 2;
  Peaks peaks;
  for (const Sample& s : samples) {
    if (s.seconds < warmUp) continue;
    Sample& half = s.seconds < middle ? peaks.first : peaks.second;
    half.rssKb = std::max(half.rssKb, s.rssKb);
    half.fds = std::max(half.fds, s.fds);
  }
  return peaks;
}

void CheckFlat(const std::vector<Sample>& samples, double seconds,
               std::vector<std::string>& failures) {
  const auto [first, second] = PeaksPastWarmUp(samples, seconds);
  if (first.rssKb == 0 || second.rssKb == 0) return;
  if (second.rssKb > first.rssKb + first.rssKb / 20 + 8 * 1024) {
    failures.push_back("memory grew: a peak of " + std::to_string(first.rssKb) +
                       " KB, then " + std::to_string(second.rssKb) + " KB");
  }
  if (second.fds > first.fds) {
    failures.push_back("descriptors grew: at most " +
                       std::to_string(first.fds) + ", then " +
                       std::to_string(second.fds));
  }
}

}  // namespace soak
