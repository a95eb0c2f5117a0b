// The interpreter and screen model against libvterm's, on the same 16 MiB
// streams: ours on a null DC (the interpreter alone) and drawing every
// character on a bitmap in the system font; libvterm bare (its screen of
// cells, drawn by no one) and drawn the same way, either as it reports each
// change or once per read.  Before the figures, each stream is fed once to
// both and their screens compared; a stream both should end alike on that
// they do not has its figures withheld.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "byte_streams.h"
#include "our_terminal.h"
#include "ratio_reporter.h"
#include "reads.h"
#ifdef ZOV_HAVE_VTERM
#include "screen_check.h"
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

// Streams whose screens came out different although they should not.
std::map<std::string_view, bool> parted;

template <class Screen>
void Measure(benchmark::State& state, const ByteStream& stream,
             Screen& screen) {
  if (!screen.IsOpen()) {
    state.SkipWithError("no device context");
    return;
  }
  if (parted[stream.name]) {
    state.SkipWithError("the screens differ at the end of the stream");
    return;
  }
  const std::string& bytes = Bytes(stream);
  for (auto _ : state) zovbench::FeedInReads(screen, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}

void Ours(benchmark::State& state, const ByteStream* stream,
          zovbench::OurTerminal::Drawing drawing) {
  zovbench::OurTerminal term(drawing);
  Measure(state, *stream, term);
}

#ifdef ZOV_HAVE_VTERM
void Peer(benchmark::State& state, const ByteStream* stream,
          zovbench::VTermScreen25x80::Drawing drawing) {
  zovbench::VTermScreen25x80 screen(drawing);
  Measure(state, *stream, screen);
}

// Prints how each stream's screens compare and notes those that part.
void CheckScreens() {
  std::printf("%-16s %s\n", "Stream",
              "Screens at the end, ours and libvterm's");
  for (const ByteStream& s : zovbench::ByteStreams()) {
    const zovbench::ScreenCheck check =
        zovbench::CompareScreens(Bytes(s), s.sameScreen);
    std::printf("%-16.*s ", (int)s.name.size(), s.name.data());
    if (check.Same()) {
      std::printf("the same: every character and the cursor%s\n",
                  s.sameScreen ? ", every pixel" : "");
      continue;
    }
    std::printf("%d cells, %s, %ld pixels differ (first %s)%s\n",
                check.cellsDiffering,
                check.cursorSame ? "not the cursor" : "the cursor",
                check.pixelsDiffering, check.first.c_str(),
                s.sameScreen ? ": FIGURES WITHHELD"
                             : ", as they must: libvterm scrolls");
    parted[s.name] = s.sameScreen;
  }
  std::printf("\n");
  std::fflush(stdout);
}
#endif

std::string Name(const char* who, const ByteStream& stream) {
  return std::string(who) + "/" + std::string(stream.name);
}

// Five repetitions interleaved at random, unless the command line says.
std::vector<char*> WithRepetitions(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (char* arg : args) given |= std::strncmp(arg, repetitions, 24) == 0;
  if (!given) {
    args.push_back(repetitions);
    args.push_back(interleave);
  }
  args.push_back(nullptr);
  return args;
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
    using PeerDrawing = zovbench::VTermScreen25x80::Drawing;
    benchmark::RegisterBenchmark(Name("libvterm", s).c_str(), Peer, &s,
                                 PeerDrawing::None)
        ->Unit(benchmark::kMillisecond);
#endif
    ratios.push_back({"null DC / libvterm, " + name, Name("ours_null_dc", s),
                      Name("libvterm", s), 3.0});
    // Drawing is compared only where both draw the same screen: where
    // libvterm scrolls, its painter moves the whole screen each line.
    if (!s.sameScreen) continue;
#ifdef ZOV_HAVE_VTERM
    benchmark::RegisterBenchmark(Name("libvterm_at_once", s).c_str(), Peer, &s,
                                 PeerDrawing::AtOnce)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Name("libvterm_per_read", s).c_str(), Peer, &s,
                                 PeerDrawing::OncePerRead)
        ->Unit(benchmark::kMillisecond);
#endif
    ratios.push_back({"drawing / libvterm at once, " + name,
                      Name("ours_drawing", s), Name("libvterm_at_once", s),
                      1.0});
    ratios.push_back({"drawing / libvterm per read, " + name,
                      Name("ours_drawing", s), Name("libvterm_per_read", s),
                      1.0});
  }
#ifdef ZOV_HAVE_VTERM
  CheckScreens();
#endif
  std::vector<char*> args = WithRepetitions(argc, argv);
  return zovbench::RunWithRatios(static_cast<int>(args.size()) - 1, args.data(),
                                 ratios);
}
