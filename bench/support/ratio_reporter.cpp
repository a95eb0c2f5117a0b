/*
 * Collects benchmark results as the library reports them and, at the end, prints a table of ratios
 * and one of limits, each judged against its goal. ReportRuns files successful runs under their
 * names: one standing result per benchmark, plus the single repetitions for the spread. Finalize
 * looks the goals' names up there, so a goal without a stored result counts in missed_.
 * RunWithRatios ties the reporter to the command line.
 */
#include "ratio_reporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace zovbench {

namespace {

using Run = benchmark::BenchmarkReporter::Run;

std::optional<double> Counter(const Run& run, const std::string& name) {
  const auto it = run.counters.find(name);
  if (it == run.counters.end()) return std::nullopt;
  return it->second.value;
}

// The time is in the run's own unit and the multiplier is that unit's count per second, so
// 2,500,000 ns / 1e9 * 1e3 gives 2.5 ms.
double Milliseconds(const Run& run, double adjustedTime) {
  return adjustedTime / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
}

// A ratio means something only when both benchmarks end in the same branch. In the last one the
// time is in the run's own unit, so both must share that unit too: CPU times of 2 and 4 give 0.5 /
// 0.25, a ratio of 2.
double Rate(const Run& run) {
  if (auto bytes = Counter(run, "bytes_per_second")) return *bytes;
  if (auto items = Counter(run, "items_per_second")) return *items;
  return 1.0 / run.GetAdjustedCPUTime();
}

// Two names stand for times; any other is looked up as a counter, and an unknown one yields no
// value, which Finalize prints as not measured.
std::optional<double> Figure(const Run& run, const std::string& name) {
  if (name == "real_ms") return Milliseconds(run, run.GetAdjustedRealTime());
  if (name == "cpu_ms") return Milliseconds(run, run.GetAdjustedCPUTime());
  return Counter(run, name);
}

// The library's own report takes its colours from --benchmark_color, but a
// reporter of one's own is left to choose: the same rule, colours only on a
// terminal unless the flag says otherwise.
bool WantsColor(int argc, char** argv) {
  std::string_view value = "auto";
  constexpr std::string_view kFlag = "--benchmark_color=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kFlag.size()) == kFlag) value = arg.substr(kFlag.size());
  }
  if (value == "auto") return isatty(STDOUT_FILENO);
  return value == "true" || value == "yes" || value == "1";
}

// The range of the ratios of the repetitions taken in turn (the first of
// one against the first of the other, and so on), or "-" without them.
std::string Spread(const std::vector<Run>& nums, const std::vector<Run>& dens) {
  // Surplus repetitions on either side are ignored. Rates of 200 and 220 against 100 and 100 give
  // "2.00x-2.20x".
  const size_t n = std::min(nums.size(), dens.size());
  if (n < 2) return "-";
  double least = 0, greatest = 0;
  for (size_t i = 0; i < n; ++i) {
    const double ratio = Rate(nums[i]) / Rate(dens[i]);
    least = i == 0 ? ratio : std::min(least, ratio);
    greatest = i == 0 ? ratio : std::max(greatest, ratio);
  }
  char text[40];
  std::snprintf(text, sizeof text, "%.2fx-%.2fx", least, greatest);
  return text;
}

}  // namespace

RatioReporter::RatioReporter(std::vector<Ratio> ratios,
                             std::vector<Limit> limits, OutputOptions options)
    : ConsoleReporter(options),
      ratios_(std::move(ratios)),
      limits_(std::move(limits)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  std::vector<Run> shown;
  for (const Run& run : runs) {
    if (run.repetitions > 1 && run.run_type == Run::RT_Iteration) {
      if (!run.error_occurred) repetitions_[run.run_name.str()].push_back(run);
    } else {
      shown.push_back(run);
    }
  }
  if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  for (const Run& run : runs) {
    // With repetitions the median stands for the benchmark; the single
    // repetitions come first, so it replaces them.
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
      continue;
    }
    if (run.error_occurred) {
      // Removes what an earlier run stored under this name, so that a failure does not leave the
      // old figure standing.
      runs_.erase(run.run_name.str());
    } else {
      runs_.insert_or_assign(run.run_name.str(), run);
    }
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::FILE* out = stdout;
  if (!ratios_.empty()) {
    std::fprintf(out, "\n%-44s %10s %15s %10s\n", "Ratio (same run)",
                 "measured", "repetitions", "goal");
  }
  for (const Ratio& r : ratios_) {
    // The names must equal the full run name, arguments included, as in "BM_X/64".
    const auto num = runs_.find(r.numerator), den = runs_.find(r.denominator);
    if (num == runs_.end() || den == runs_.end()) {
      std::fprintf(out, "%-44s %10s %15s %9.2fx  not measured\n",
                   r.label.c_str(), "-", "-", r.goal);
      ++missed_;
      continue;
    }
    const double ratio = Rate(num->second) / Rate(den->second);
    // The unrounded ratio is judged: 1.996 against a goal of 2 prints as 2.00x and is still
    // MISSED.
    const bool met = ratio >= r.goal;
    missed_ += !met;
    // Indexing repetitions_ adds an empty list for a benchmark run without repetitions, and Spread
    // turns that into "-".
    std::fprintf(
        out, "%-44s %9.2fx %15s %9.2fx  %s\n", r.label.c_str(), ratio,
        Spread(repetitions_[r.numerator], repetitions_[r.denominator]).c_str(),
        r.goal, met ? "met" : "MISSED");
  }
  if (!limits_.empty()) {
    std::fprintf(out, "\n%-52s %10s %10s\n", "Figure", "measured", "at most");
  }
  for (const Limit& l : limits_) {
    const auto run = runs_.find(l.benchmark);
    const std::optional<double> value =
        run == runs_.end() ? std::nullopt : Figure(run->second, l.counter);
    if (!value) {
      std::fprintf(out, "%-52s %10s %10.3f  not measured\n", l.label.c_str(),
                   "-", l.atMost);
      ++missed_;
      continue;
    }
    // An upper bound, so the test runs the other way from the ratios'; a value equal to the bound
    // meets it.
    const bool met = *value <= l.atMost;
    missed_ += !met;
    std::fprintf(out, "%-52s %10.3f %10.3f  %s\n", l.label.c_str(), *value,
                 l.atMost, met ? "met" : "MISSED");
  }
  std::fprintf(out, "%s\n",
               missed_ ? "Some goals were missed or not measured."
                       : "Every goal was met.");
}

int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios,
                  std::vector<Limit> limits) {
  // Has to come before Initialize, which removes the flags it recognises from argv.
  const bool color = WantsColor(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(
      std::move(ratios), std::move(limits),
      color ? RatioReporter::OO_ColorTabular : RatioReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The return value does not depend on the goals; missed ones appear only in the printed report.
  return 0;
}

}  // namespace zovbench
