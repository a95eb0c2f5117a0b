// The interpreter and screen model against libvterm's, on the same 16 MiB
// streams: ours on a null DC (the interpreter alone), ours drawing every
// character on a bitmap in the system font, and libvterm with its screen
// layer, which draws nothing.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "byte_streams.h"
#include "our_terminal.h"
#include "ratio_reporter.h"
#ifdef ZOV_HAVE_VTERM
#include "vterm_screen.h"
#endif

namespace {

using zovbench::ByteStream;

const std::string& Bytes(const ByteStream& stream) {
  static std::map<std::string_view, std::string> built;
  auto it = built.find(stream.name);
  if (it == built.end()) {
    it = built.emplace(stream.name, stream.make(zovbench::kStreamBytes)).first;
  }
  return it->second;
}

// Both sides take the stream in reads of this size, as a terminal reads its
// line; libvterm also needs it, since it copies a whole write onto its stack.
constexpr size_t kReadBytes = 4096;

template <class Screen>
void Measure(benchmark::State& state, Screen& screen,
             const std::string& bytes) {
  const std::string_view all(bytes);
  for (auto _ : state) {
    for (size_t at = 0; at < all.size(); at += kReadBytes)
      screen.Feed(all.substr(at, kReadBytes));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}

void Ours(benchmark::State& state, const ByteStream* stream,
          zovbench::OurTerminal::Drawing drawing) {
  const std::string& bytes = Bytes(*stream);
  zovbench::OurTerminal term(drawing);
  if (!term.IsOpen()) {
    state.SkipWithError("no device context");
    return;
  }
  Measure(state, term, bytes);
}

#ifdef ZOV_HAVE_VTERM
void Peer(benchmark::State& state, const ByteStream* stream) {
  const std::string& bytes = Bytes(*stream);
  zovbench::VTermScreen25x80 screen;
  Measure(state, screen, bytes);
}
#endif

std::string Name(const char* who, const ByteStream& stream) {
  return std::string(who) + "/" + std::string(stream.name);
}

}  // namespace

int main(int argc, char** argv) {
  using Drawing = zovbench::OurTerminal::Drawing;
  std::vector<zovbench::Ratio> ratios;
  for (const ByteStream& s : zovbench::ByteStreams()) {
    const std::string name(s.name);
    benchmark::RegisterBenchmark(Name("ours_null_dc", s).c_str(), Ours, &s,
                                 Drawing::None)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Name("ours_drawing", s).c_str(), Ours, &s,
                                 Drawing::Bitmap)
        ->Unit(benchmark::kMillisecond);
#ifdef ZOV_HAVE_VTERM
    benchmark::RegisterBenchmark(Name("libvterm", s).c_str(), Peer, &s)
        ->Unit(benchmark::kMillisecond);
#endif
    ratios.push_back({"ours, null DC / libvterm, " + name,
                      Name("ours_null_dc", s), Name("libvterm", s), 3.0});
    ratios.push_back({"ours, drawing / libvterm, " + name,
                      Name("ours_drawing", s), Name("libvterm", s), 1.0});
  }
  return zovbench::RunWithRatios(argc, argv, ratios);
}
