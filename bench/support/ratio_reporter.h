// The console report of Google Benchmark, followed by the ratios between
// benchmarks of the same run: the machines are noisy, so only figures taken
// side by side are compared.  With repetitions the report shows only their
// aggregates, and each ratio, of the medians, comes with its spread: the
// least and greatest ratio of the repetitions taken in turn.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zovbench {

// How much faster `numerator` ran than `denominator` (their rates: bytes,
// else items, per second of CPU; else the inverse of the time), and the
// least ratio that meets the goal.
struct Ratio {
  std::string label;
  std::string numerator;
  std::string denominator;
  double goal;
};

// An absolute figure reported beside the ratios: a counter of one benchmark
// (or its time in ms for "ms"), with an upper bound as its goal.
struct Limit {
  std::string label;
  std::string benchmark;
  std::string counter;
  double atMost;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::vector<Ratio> ratios, std::vector<Limit> limits,
                OutputOptions options);

  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints the ratios and figures after the benchmarks' own report.
  void Finalize() override;

 private:
  std::vector<Ratio> ratios_;
  std::vector<Limit> limits_;
  std::map<std::string, Run> runs_;
  // With repetitions, each benchmark's single repetitions in their order.
  std::map<std::string, std::vector<Run>> repetitions_;
  int missed_ = 0;  // goals missed, or not measured (benchmark absent, failed)
};

// Runs the benchmarks chosen on the command line with a RatioReporter;
// returns 0, or 1 for arguments the library does not know.
int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios,
                  std::vector<Limit> limits = {});

}  // namespace zovbench
