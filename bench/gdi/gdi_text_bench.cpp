// TextOut per character: a terminal row at a time and one character at a
// time, opaque and transparent, on a window-sized surface.
#include <benchmark/benchmark.h>

#include <string>

#include <windows.h>

#include "gdi/gdi_internal.h"

namespace {

struct Screen {
  wpl::Surface surface{660, 410, 0xFFFFFF};
  HDC hdc = wpl::gdi::CreateSurfaceDC(&surface, POINT{0, 0}, surface.Bounds());
  ~Screen() { wpl::gdi::FreeSurfaceDC(hdc); }
};

std::string Row() {
  std::string row;
  for (int i = 0; i < 80; ++i) row += static_cast<char>(0x21 + (i * 7) % 94);
  return row;
}

void BM_TextOutRow(benchmark::State& state) {
  Screen screen;
  SetBkMode(screen.hdc, static_cast<int>(state.range(0)));
  const std::string row = Row();
  int y = 0;
  for (auto _ : state) {
    TextOut(screen.hdc, 4, y, row.data(), 80);
    y = (y + 16) % 400;
  }
  benchmark::DoNotOptimize(screen.surface.px.data());
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_TextOutRow)->Arg(OPAQUE)->Arg(TRANSPARENT)->ArgName("bkMode");

void BM_TextOutOneChar(benchmark::State& state) {
  Screen screen;
  const std::string row = Row();
  int col = 0;
  for (auto _ : state) {
    TextOut(screen.hdc, 4 + col * 8, 4, row.data() + col, 1);
    col = (col + 1) % 80;
  }
  benchmark::DoNotOptimize(screen.surface.px.data());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextOutOneChar);

}  // namespace

BENCHMARK_MAIN();
