// TextOut per character: a terminal row at a time and one character at a
// time, opaque and transparent, on a window-sized surface; and the floor
// under all drawing, a plain fill of that surface.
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

// How fast pixels can be written at all: the whole surface in one colour,
// alternating so that no fill finds its pixels already set.
void BM_FillSurface(benchmark::State& state) {
  Screen screen;
  uint32_t pixel = 0;
  for (auto _ : state) {
    screen.surface.Fill(screen.surface.Bounds(), pixel);
    pixel ^= 0xFFFFFF;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() *
                          int64_t(screen.surface.px.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_FillSurface);

}  // namespace

BENCHMARK_MAIN();
