// Throughput of the terminal's interpreter, drawing on a surface in memory
// with the system font, as the terminal window draws on its own surface.
#include <benchmark/benchmark.h>

#include <string>

#include "headless_terminal.h"

namespace {

constexpr size_t STREAM_BYTES = 64 * 1024;

// Full lines of text, each ended by CR LF, which also blanks the next line.
std::string PlainText() {
  std::string line;
  for (int i = 0; i < 78; i++) line += (char)('!' + i % 94);
  line += "\r\n";
  std::string text;
  while (text.size() < STREAM_BYTES) text += line;
  return text;
}

// A host painting a form: positions, short fields, reverse video on and off
// and erased line ends.
std::string EscapeHeavy() {
  std::string text;
  for (int i = 0; text.size() < STREAM_BYTES; i++) {
    int iRow = 1 + i % 25, iCol = 1 + (i * 7) % 70;
    text += "\033[" + std::to_string(iRow) + ";" + std::to_string(iCol) + "H";
    text += "\033[7mName:\033[m ";
    text += "field";
    if (i % 8 == 0) text += "\033[K";
    text += "\033[C\033[A\b";
  }
  return text;
}

void Run(benchmark::State& state, const std::string& stream) {
  HeadlessTerminal term;
  if (!term.IsOpen()) {
    state.SkipWithError("no drawing surface");
    return;
  }
  for (auto _ : state) term.Feed(stream);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)stream.size());
}

void BM_PlainText(benchmark::State& state) { Run(state, PlainText()); }
void BM_EscapeHeavy(benchmark::State& state) { Run(state, EscapeHeavy()); }

BENCHMARK(BM_PlainText);
BENCHMARK(BM_EscapeHeavy);

}  // namespace

BENCHMARK_MAIN();
