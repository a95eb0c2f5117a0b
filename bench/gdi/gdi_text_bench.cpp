// TextOut per character: a terminal row at a time and one character at a
// time, opaque and transparent, on a window-sized surface; and the floors
// under all drawing: the bare stores of a character's cell, and a plain fill
// of that surface.
#include <benchmark/benchmark.h>

#include <string>

#include <windows.h>

#include "wpl/surface_dc.h"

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

// How fast the pixels of one character can be written at all: the 16 rows
// of an 8-pixel cell stored straight into the surface, with no GDI call
// around them, cell after cell along one text row (the places
// BM_TextOutOneChar draws at: they stay in the nearest cache) or along all
// 25 rows of the screen (a megabyte: they do not).
void BM_CellStores(benchmark::State& state) {
  Screen screen;
  wpl::Surface& s = screen.surface;
  const int textRows = static_cast<int>(state.range(0));
  uint32_t pixel = 0;
  int col = 0, row = 0;
  for (auto _ : state) {
    uint32_t* d = s.Row(4 + row * 16) + 4 + col * 8;
    for (int y = 0; y < 16; ++y, d += s.cx)
      for (int x = 0; x < 8; ++x) d[x] = pixel;
    benchmark::ClobberMemory();
    if (++col == 80) {
      col = 0;
      if (++row == textRows) {
        row = 0;
        pixel ^= 0xFFFFFF;
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CellStores)->Arg(1)->Arg(25)->ArgName("textRows");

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
