// The program on a real display (under a private Xvfb) beside xterm and
// st, each given the same recorded host output and the same key presses,
// round after round so that every ratio comes from figures of the same
// round: CPU per byte of a flood, start-up to the first painted window,
// peak resident memory, idle CPU with the terminal open and the delay from
// a key press to its echo on the screen.
//
//   peers_bench [--rounds=N] [--flood-mb=N] [--idle-seconds=S] [--keys=N]
//               [--display=x11|sdl]   the program's display; its default
//                                     (Xlib's) without
//   peers_bench --self-check   one short round; fails unless every
//                              terminal ran and showed the last screen
//   peers_bench --record=FILE  only writes the host output to FILE, for
//                              profiling a terminal on it
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "headless_terminal.h"
#include "host_output.h"
#include "last_screen.h"
#include "session.h"

namespace {

using peers::Figures;
using peers::Terminal;

constexpr Terminal kTerminals[] = {Terminal::kOurs, Terminal::kXterm,
                                   Terminal::kSt};

struct Options {
  int rounds = 5;
  double floodMb = 10;
  peers::Settings settings{5, 15, ""};
  bool selfCheck = false;
  std::string recordPath;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    auto value = [arg](const char* name) -> const char* {
      const size_t n = std::strlen(name);
      return std::strncmp(arg, name, n) == 0 && arg[n] == '=' ? arg + n + 1
                                                              : nullptr;
    };
    if (const char* v = value("--rounds")) {
      o.rounds = std::max(1, std::atoi(v));
    } else if (const char* v = value("--flood-mb")) {
      o.floodMb = std::max(0.01, std::atof(v));
    } else if (const char* v = value("--idle-seconds")) {
      o.settings.idleSeconds = std::max(0.1, std::atof(v));
    } else if (const char* v = value("--keys")) {
      o.settings.keyPresses = std::max(1, std::atoi(v));
    } else if (const char* v = value("--display")) {
      o.settings.display = v;
    } else if (const char* v = value("--record")) {
      o.recordPath = v;
    } else if (std::strcmp(arg, "--self-check") == 0) {
      o.rounds = 1;
      o.floodMb = 0.25;
      o.settings.idleSeconds = 0.5;
      o.settings.keyPresses = 3;
      o.selfCheck = true;
    } else if (std::strncmp(arg, "--benchmark_", 12) != 0) {
      // scripts/bench.sh hands every benchmark the same arguments; those of
      // the benchmark library mean nothing here.
      std::fprintf(stderr, "peers_bench: unknown argument %s\n", arg);
      return false;
    }
  }
  return true;
}

struct Figure {
  const char* label;
  double Figures::*field;
};
constexpr Figure kFigures[] = {
    {"flood, terminal CPU ns a byte", &Figures::floodNsPerByte},
    {"start-up to the first painted window, ms", &Figures::startupMs},
    {"peak resident memory, MB", &Figures::peakRssMb},
    {"idle with the terminal open, % of a core", &Figures::idlePercent},
    {"key press to its echo on the screen, median ms", &Figures::keyMedianMs},
};

std::string Range(std::vector<double> v, const char* format) {
  if (v.empty()) return "-";
  std::sort(v.begin(), v.end());
  char lo[32], hi[32];
  snprintf(lo, sizeof lo, format, v.front());
  snprintf(hi, sizeof hi, format, v.back());
  return v.size() == 1 || std::strcmp(lo, hi) == 0 ? lo
                                                   : std::string(lo) + "-" + hi;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// What ten wake-ups a second that do nothing cost this benchmark's own
// thread, in % of a core: the floor under any idle figure on this machine.
double IdleFloorPercent(double seconds) {
  auto cpu = [] {
    std::ifstream in("/proc/thread-self/schedstat");
    double ns = 0;
    in >> ns;
    return ns * 1e-9;
  };
  const double cpu0 = cpu();
  for (int tick = 0; tick < int(seconds * 10); tick++) poll(nullptr, 0, 100);
  return (cpu() - cpu0) / seconds * 100;
}

// Every round's figures of every terminal that ran.
using Results = std::vector<std::map<Terminal, Figures>>;

// Ours over the peer's, for the rounds where both ran.
std::vector<double> Ratios(const Results& results, double Figures::*field,
                           Terminal peer) {
  std::vector<double> ratios;
  for (const auto& round : results) {
    auto ours = round.find(Terminal::kOurs), theirs = round.find(peer);
    if (ours != round.end() && theirs != round.end() &&
        theirs->second.*field > 0)
      ratios.push_back(ours->second.*field / theirs->second.*field);
  }
  return ratios;
}

void PrintTable(const Results& results) {
  std::printf("\n%-48s %14s %14s %14s %12s %12s\n", "figure (range of rounds)",
              "zov1", "xterm", "st", "zov1/st", "zov1/xterm");
  for (const Figure& f : kFigures) {
    std::printf("%-48s", f.label);
    for (Terminal t : kTerminals) {
      std::vector<double> v;
      for (const auto& round : results) {
        if (auto it = round.find(t); it != round.end())
          v.push_back(it->second.*f.field);
      }
      std::printf(" %14s", Range(v, "%.3g").c_str());
    }
    for (Terminal peer : {Terminal::kSt, Terminal::kXterm}) {
      const std::vector<double> ratios = Ratios(results, f.field, peer);
      std::printf(" %12s",
                  ratios.empty() ? "-" : (Range(ratios, "%.2f") + "x").c_str());
    }
    std::printf("\n");
  }
  std::printf("%-48s", "cell size read from the last screen");
  for (Terminal t : kTerminals) {
    std::string cell = "-";
    for (const auto& round : results) {
      if (auto it = round.find(t); it != round.end())
        cell = std::to_string(it->second.cellCx) + " x " +
               std::to_string(it->second.cellCy);
    }
    std::printf(" %14s", cell.c_str());
  }
  std::printf("\n");
}

// The goals, each judged on the median of the rounds; how many were missed
// or could not be measured.
int PrintGoals(const Results& results, const std::vector<double>& floor) {
  struct Goal {
    const char* label;
    std::function<std::vector<double>()> values;
    double atMost;
    const char* unit;
  };
  const Goal goals[] = {
      {"flood CPU a byte, zov1/st",
       [&] { return Ratios(results, &Figures::floodNsPerByte, Terminal::kSt); },
       1, "x"},
      {"start-up to the first painted window, zov1/st",
       [&] { return Ratios(results, &Figures::startupMs, Terminal::kSt); }, 1,
       "x"},
      {"peak resident memory, zov1/xterm",
       [&] { return Ratios(results, &Figures::peakRssMb, Terminal::kXterm); },
       1, "x"},
      {"idle with the terminal open, zov1, % of a core",
       [&] {
         std::vector<double> v;
         for (const auto& round : results) {
           if (auto it = round.find(Terminal::kOurs); it != round.end())
             v.push_back(it->second.idlePercent);
         }
         return v;
       },
       0.05, "%"},
  };
  int missed = 0;
  std::printf("\ngoals (median of the rounds):\n");
  for (const Goal& g : goals) {
    const std::vector<double> v = g.values();
    if (v.empty()) {
      std::printf("  %-48s not measured\n", g.label);
      missed++;
      continue;
    }
    const double median = Median(v);
    const bool met = median <= g.atMost;
    missed += !met;
    std::printf("  %-48s %.3g%s (range %s), at most %g%s: %s\n", g.label,
                median, g.unit, Range(v, "%.3g").c_str(), g.atMost, g.unit,
                met ? "met" : "MISSED");
  }
  std::printf(
      "  (ten wake-ups a second that do nothing cost %s%% of a core here",
      Range(floor, "%.3g").c_str());
  // Each round's idle over the floor measured just before it.
  std::vector<double> overFloor;
  for (size_t r = 0; r < results.size() && r < floor.size(); r++) {
    auto it = results[r].find(Terminal::kOurs);
    if (it != results[r].end() && floor[r] > 0)
      overFloor.push_back(it->second.idlePercent / floor[r]);
  }
  if (!overFloor.empty())
    std::printf("; zov1 idle is %sx that", Range(overFloor, "%.3g").c_str());
  std::printf(")\n");
  return missed;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  // Our screen model measures the system font as the program does.
  unsetenv("WPL_FONT");
  HeadlessTerminal reference;
  if (!reference.IsOpen()) {
    std::fprintf(stderr, "peers_bench: no surface for the screen model\n");
    return 1;
  }
  std::string why;
  const std::string hostOutput = peers::RecordHostOutput(
      size_t(options.floodMb * 1024 * 1024), reference, why);
  if (hostOutput.empty()) {
    std::fprintf(stderr, "peers_bench: the screen model: %s\n", why.c_str());
    return 1;
  }
  if (!peers::ReadLastScreen(reference.Pixels(), why)) {
    std::fprintf(stderr, "peers_bench: the screen model's last screen: %s\n",
                 why.c_str());
    return 1;
  }
  if (!options.recordPath.empty()) {
    FILE* out = std::fopen(options.recordPath.c_str(), "wb");
    const bool written =
        out && std::fwrite(hostOutput.data(), 1, hostOutput.size(), out) ==
                   hostOutput.size();
    if (out) std::fclose(out);
    if (!written) {
      std::fprintf(stderr, "peers_bench: cannot write %s\n",
                   options.recordPath.c_str());
      return 1;
    }
    return 0;
  }
  const peers::Paths paths{ZOV1_PATH, SAMPLES_DIR, RELAY_PATH};
  std::printf(
      "%zu bytes of host output, checked on the screen model; %d round(s), "
      "idle %.1f s, %d key presses\n",
      hostOutput.size(), options.rounds, options.settings.idleSeconds,
      options.settings.keyPresses);

  Results results(size_t(options.rounds));
  std::vector<double> floor;
  int failures = 0;
  for (int round = 0; round < options.rounds; round++) {
    floor.push_back(IdleFloorPercent(options.settings.idleSeconds));
    // Each round starts with another terminal, so that none always comes
    // first after the machine's other work.
    for (int i = 0; i < 3; i++) {
      const Terminal t = kTerminals[(round + i) % 3];
      Figures figures;
      if (peers::RunSession(t, paths, options.settings, hostOutput,
                            reference.Pixels(), figures, why)) {
        results[size_t(round)][t] = figures;
        std::printf(
            "round %d %-5s: flood %.1f ns/B, start-up %.1f ms, peak %.1f MB, "
            "idle %.4f%%, key %.1f ms\n",
            round + 1, peers::Name(t), figures.floodNsPerByte,
            figures.startupMs, figures.peakRssMb, figures.idlePercent,
            figures.keyMedianMs);
      } else {
        failures++;
        std::printf("round %d %-5s: FAILED: %s\n", round + 1, peers::Name(t),
                    why.c_str());
      }
      std::fflush(stdout);
    }
  }
  PrintTable(results);
  PrintGoals(results, floor);
  return options.selfCheck && failures > 0 ? 1 : 0;
}
