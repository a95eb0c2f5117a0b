// A whole 1024 x 768 frame into a 1200 x 700 window's picture (933 x 700):
// our area average, SDL's linear stretch of the same frame (a filter of
// two taps an axis, where ours takes every pixel it covers), and the 1:1
// copy the scaler makes at whole multiples.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>

#include "screen/picture_scaler.h"
#include "ratio_reporter.h"

namespace {

constexpr int kCx = 1024, kCy = 768, kCxPicture = 933, kCyPicture = 700;

wpl::Surface Frame() {
  std::mt19937 random(3);
  wpl::Surface s(kCx, kCy, 0);
  for (uint32_t& px : s.px) px = random() & 0xFFFFFF;
  return s;
}

void Scale(benchmark::State& state, int cx, int cy) {
  const wpl::Surface frame = Frame();
  wpl::PictureScaler scaler(kCx, kCy, cx, cy);
  for (auto _ : state) {
    scaler.Draw(frame, RECT{0, 0, cx, cy},
                [](int, const uint32_t* px) { benchmark::DoNotOptimize(px); });
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AreaAverage(benchmark::State& state) {
  Scale(state, kCxPicture, kCyPicture);
}
BENCHMARK(BM_AreaAverage)->Unit(benchmark::kMillisecond);

void BM_OneToOne(benchmark::State& state) { Scale(state, kCx, kCy); }
BENCHMARK(BM_OneToOne)->Unit(benchmark::kMillisecond);

void BM_SdlLinear(benchmark::State& state) {
  wpl::Surface frame = Frame();
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
      frame.px.data(), kCx, kCy, 32, kCx * 4, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kCxPicture, kCyPicture,
                                                    32, SDL_PIXELFORMAT_RGB888);
  if (!src || !dst) {
    state.SkipWithError(SDL_GetError());
  } else {
    for (auto _ : state) {
      SDL_SoftStretchLinear(src, nullptr, dst, nullptr);
      benchmark::DoNotOptimize(dst->pixels);
    }
  }
  state.SetItemsProcessed(state.iterations());
  SDL_FreeSurface(dst);
  SDL_FreeSurface(src);
}
BENCHMARK(BM_SdlLinear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // SDL's stretch reads two pixels an axis, ours every pixel a picture
  // pixel covers (two or three), so a quarter of its speed is the goal;
  // what a user meets is the frame, which must fit in one of 60 Hz.
  return zovbench::RunWithRatios(argc, argv,
                                 {{"area average / SDL linear stretch",
                                   "BM_AreaAverage", "BM_SdlLinear", 0.25}},
                                 {{"area-averaged 1024x768 frame, CPU ms",
                                   "BM_AreaAverage", "cpu_ms", 16}});
}
