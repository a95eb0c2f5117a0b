// The program where its users feel it, each run a fresh process on the
// headless desktop: start-up to the first painted main window, the idle
// terminal, the whole path from the line to the screen (the host's bytes
// checked on the screen model at every tick), and painting and scrolling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "cpu_time.h"
#include "host_lines.h"
#include "program_child.h"
#include "ratio_reporter.h"

namespace {

using zovbench::Session;
using Clock = std::chrono::steady_clock;
using zovtest::CpuSeconds;

constexpr int kListEntries = 99;
constexpr size_t kItemBytes = 23999;
constexpr int kPaintSamples = 41;
// The timer's ticks in ten seconds of the clock.
constexpr int kTicksIn10s = 100;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

zovbench::Files ListFiles() {
  return {{"CONTACT.LST", zovtest::ListOf(kListEntries)}};
}

// The first item of the list (the one the viewer opens first), exactly
// kItemBytes long: a scroll count of 0, then numbered lines of text.
std::string ItemText() {
  std::string text = "0\r\n";
  for (int line = 0; text.size() < kItemBytes; line++) {
    char sz[96];
    snprintf(
        sz, sizeof sz,
        "%04d Members read and discuss items in conferences on topics.\r\n",
        line);
    text += sz;
  }
  text.resize(kItemBytes);
  return text;
}

// Runs the script in a fresh program; a failed run or check fails the
// benchmark with the reason.
bool Run(benchmark::State& state, const zovbench::Files& files,
         const zovbench::ProgramScript& script, zovbench::ChildResult& result) {
  result = zovbench::RunProgram(files, script);
  if (!result.error.empty()) {
    state.SkipWithError(result.error.c_str());
    return false;
  }
  return true;
}

// Runs the script in a fresh program with the terminal window open.
bool RunInTerminal(benchmark::State& state,
                   const zovbench::ProgramScript& script,
                   zovbench::ChildResult& result) {
  return Run(
      state, ListFiles(),
      [&script](Session& s) {
        if (!zovtest::OpenTerminal(s.d)) {
          s.error = "no terminal window";
          return;
        }
        script(s);
      },
      result);
}

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    zovbench::ChildResult r;
    const bool ok = Run(
        state, ListFiles(),
        [t0](Session& s) {
          // The program waits for input: its main window is painted; the
          // screen is composed with it.
          s.d.ScreenPixel(0, 0);
          s.figures.push_back(Seconds(Clock::now() - t0));
          if (!zovtest::MainWindow(s.d)) s.error = "no main window";
        },
        r);
    if (!ok) return;
    state.SetIterationTime(r.figures.at(0));
    state.counters["peak_rss_mb"] = r.peakResidentMb;
  }
}
BENCHMARK(BM_StartUp)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_IdleTerminal(benchmark::State& state) {
  for (auto _ : state) {
    zovbench::ChildResult r;
    const bool ok = RunInTerminal(
        state,
        [](Session& s) {
          zovtest::Tick(s.d);
          const double cpu0 = CpuSeconds();
          s.d.AdvanceClock(10000);
          s.figures.push_back(CpuSeconds() - cpu0);
        },
        r);
    if (!ok) return;
    state.SetIterationTime(r.figures.at(0));
    state.counters["core_percent"] = r.figures.at(0) / 10.0 * 100.0;
  }
}
BENCHMARK(BM_IdleTerminal)->UseManualTime()->Iterations(1);

// Sends what the line takes, lets the terminal's timer tick once and checks
// the screen model; the program's CPU time for the tick is added to cpu.
bool LineTick(Session& s, zovbench::HostLines& lines, size_t bytes,
              double& cpu) {
  const size_t sent = s.host.Send(lines.Peek(bytes));
  lines.Sent(sent);
  const double cpu0 = CpuSeconds();
  zovtest::Tick(s.d);
  cpu += CpuSeconds() - cpu0;
  return lines.ScreenMatches(s.error);
}

// Ten seconds of the clock with the host sending at the line's speed:
// 8 data bits, no parity and a stop bit make 10 bits a byte.
void BM_Line(benchmark::State& state) {
  const size_t bytesPerTick = size_t(state.range(0)) / 10 / 10;
  for (auto _ : state) {
    zovbench::ChildResult r;
    const bool ok = RunInTerminal(
        state,
        [bytesPerTick](Session& s) {
          zovbench::HostLines lines;
          double cpu = 0;
          for (int i = 0; i < kTicksIn10s; i++) {
            const size_t before = lines.SentTotal();
            if (!LineTick(s, lines, bytesPerTick, cpu)) return;
            if (lines.SentTotal() - before != bytesPerTick) {
              s.error = "the line did not take a tick's bytes";
              return;
            }
          }
          s.figures = {cpu, double(lines.SentTotal())};
        },
        r);
    if (!ok) return;
    state.SetIterationTime(r.figures.at(0));
    state.counters["core_percent"] = r.figures.at(0) / 10.0 * 100.0;
    state.SetBytesProcessed(int64_t(r.figures.at(1)));
  }
}
BENCHMARK(BM_Line)
    ->ArgName("baud")
    ->Arg(115200)
    ->Arg(921600)
    ->UseManualTime()
    ->Iterations(1);

// Ten seconds of real clock with the host sending as much as the line takes
// before each tick, and the timer ticking as fast as the program goes.
void BM_LineFlood(benchmark::State& state) {
  for (auto _ : state) {
    zovbench::ChildResult r;
    const bool ok = RunInTerminal(
        state,
        [](Session& s) {
          zovbench::HostLines lines;
          double cpu = 0;
          const Clock::time_point t0 = Clock::now();
          while (Clock::now() - t0 < std::chrono::seconds(10)) {
            if (!LineTick(s, lines, 1 << 16, cpu)) return;
          }
          s.figures = {cpu, double(lines.SentTotal()),
                       Seconds(Clock::now() - t0)};
        },
        r);
    if (!ok) return;
    const double cpu = r.figures.at(0), bytes = r.figures.at(1);
    state.SetIterationTime(r.figures.at(2));
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["cpu_ns_per_byte"] = cpu / bytes * 1e9;
  }
}
BENCHMARK(BM_LineFlood)->UseManualTime()->Iterations(1);

// Wall time of `act`.
double Timed(const std::function<void()>& act) {
  const Clock::time_point t0 = Clock::now();
  act();
  return Seconds(Clock::now() - t0);
}

// kPaintSamples times of `step` (each measures its own, or fails with
// nullopt), after `setup`.
void MeasureSteps(benchmark::State& state, const zovbench::Files& files,
                  const std::function<bool(Session&)>& setup,
                  const std::function<std::optional<double>(Session&)>& step) {
  for (auto _ : state) {
    zovbench::ChildResult r;
    const bool ok = Run(
        state, files,
        [&](Session& s) {
          if (!setup(s)) return;
          for (int i = 0; i < kPaintSamples; i++) {
            const std::optional<double> seconds = step(s);
            if (!seconds) return;
            s.figures.push_back(*seconds);
          }
        },
        r);
    if (!ok) return;
    const double median = Median(r.figures);
    state.SetIterationTime(median);
    state.counters["median_ms"] = median * 1e3;
  }
}

void BM_PaintList(benchmark::State& state) {
  MeasureSteps(
      state, ListFiles(), [](Session&) { return true; },
      [](Session& s) {
        return Timed([&] {
          InvalidateRect(zovtest::MainWindow(s.d), nullptr, TRUE);
          s.d.Settle();
        });
      });
}
BENCHMARK(BM_PaintList)->UseManualTime()->Iterations(1);

zovbench::Files ViewerFiles() {
  zovbench::Files files = ListFiles();
  files.push_back({"ITEM00.TXT", ItemText()});
  return files;
}

// Views the first marked item; hView and hEdit are its viewer and the edit
// control that shows the text.
bool OpenViewer(Session& s, HWND& hView, HWND& hEdit) {
  zovtest::View(s.d);
  hView = GetActiveWindow();
  hEdit = s.d.FindChild(hView, "edit", nullptr);
  if (!hEdit || GetWindowTextLength(hEdit) != int(kItemBytes - 3)) {
    s.error = "no viewer with the item's text";
    return false;
  }
  return true;
}

void BM_PaintViewer(benchmark::State& state) {
  HWND hView = 0, hEdit = 0;
  MeasureSteps(
      state, ViewerFiles(),
      [&](Session& s) { return OpenViewer(s, hView, hEdit); },
      [&](Session& s) {
        return Timed([&] {
          InvalidateRect(hView, nullptr, TRUE);
          InvalidateRect(hEdit, nullptr, TRUE);
          s.d.Settle();
        });
      });
}
BENCHMARK(BM_PaintViewer)->UseManualTime()->Iterations(1);

// Page Down with the key down to the end of the text, then Page Up back to
// the top, and so on; a press at either end turns round first.
void BM_ScrollViewerPage(benchmark::State& state) {
  HWND hView = 0, hEdit = 0;
  bool fDown = true;
  MeasureSteps(
      state, ViewerFiles(),
      [&](Session& s) { return OpenViewer(s, hView, hEdit); },
      [&](Session& s) -> std::optional<double> {
        for (int turn = 0; turn < 2; turn++, fDown = !fDown) {
          const LONG before = SendMessage(hEdit, EM_GETFIRSTVISIBLELINE, 0, 0);
          const double seconds =
              Timed([&] { s.d.Key(fDown ? VK_NEXT : VK_PRIOR); });
          if (SendMessage(hEdit, EM_GETFIRSTVISIBLELINE, 0, 0) != before)
            return seconds;
        }
        s.error = "neither Page Down nor Page Up scrolls the viewer";
        return std::nullopt;
      });
}
BENCHMARK(BM_ScrollViewerPage)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return zovbench::RunWithRatios(
      argc, argv, {},
      {
          {"start-up to the painted main window, median ms",
           "BM_StartUp/iterations:1/repeats:15/manual_time", "real_ms", 30},
          {"start-up, peak resident MB",
           "BM_StartUp/iterations:1/repeats:15/manual_time", "peak_rss_mb", 40},
          {"idle with the terminal open, % of a core",
           "BM_IdleTerminal/iterations:1/manual_time", "core_percent", 0.5},
          {"115,200-baud line, % of a core",
           "BM_Line/baud:115200/iterations:1/manual_time", "core_percent", 1},
          {"921,600-baud line, % of a core",
           "BM_Line/baud:921600/iterations:1/manual_time", "core_percent", 5},
          // 5% of a core for the 92,160 bytes a second of 921,600 baud.
          {"flood, line to screen, CPU ns a byte",
           "BM_LineFlood/iterations:1/manual_time", "cpu_ns_per_byte",
           0.05e9 / 92160},
          {"repaint of the 99-entry list, median ms",
           "BM_PaintList/iterations:1/manual_time", "median_ms", 2},
          {"repaint of a viewer of 23,999 bytes, median ms",
           "BM_PaintViewer/iterations:1/manual_time", "median_ms", 2},
          {"a page of scrolling in that viewer, median ms",
           "BM_ScrollViewerPage/iterations:1/manual_time", "median_ms", 2},
      });
}
