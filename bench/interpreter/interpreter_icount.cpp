// Feeds one stream to one interpreter once, for valgrind's callgrind to
// count the instructions of FeedStream alone (scripts/callgrind.sh):
//   interpreter_icount WHO STREAM BYTES
// WHO: ours_null_dc, ours_drawing, libvterm, libvterm_at_once or
// libvterm_per_read (the painters only on streams that do not scroll).
//   interpreter_icount --streams     (the stream names, one a line)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "byte_streams.h"
#include "our_terminal.h"
#include "reads.h"
#ifdef ZOV_HAVE_VTERM
#include "vterm_screen.h"
#endif

namespace {

// Kept out of line: callgrind counts from its entry to its return.
template <class Screen>
[[gnu::noinline]] void FeedStream(Screen& screen, std::string_view bytes) {
  zovbench::FeedInReads(screen, bytes);
}

int Usage() {
  std::fprintf(stderr,
               "usage: interpreter_icount ours_null_dc|ours_drawing|libvterm|"
               "libvterm_at_once|libvterm_per_read STREAM BYTES\nstreams:");
  for (const auto& s : zovbench::ByteStreams())
    std::fprintf(stderr, " %.*s", (int)s.name.size(), s.name.data());
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--streams") {
    for (const auto& s : zovbench::ByteStreams())
      std::printf("%.*s\n", (int)s.name.size(), s.name.data());
    return 0;
  }
  if (argc != 4) return Usage();
  const std::string_view who = argv[1], name = argv[2];
  const size_t bytes = std::strtoul(argv[3], nullptr, 10);
  const zovbench::ByteStream* stream = nullptr;
  for (const auto& s : zovbench::ByteStreams())
    if (s.name == name) stream = &s;
  if (!stream || bytes == 0) return Usage();
  const std::string data = stream->make(bytes);

  using Drawing = zovbench::OurTerminal::Drawing;
  if (who == "ours_null_dc" || who == "ours_drawing") {
    zovbench::OurTerminal term(who == "ours_null_dc" ? Drawing::None
                                                     : Drawing::Bitmap);
    if (!term.IsOpen()) {
      std::fprintf(stderr, "interpreter_icount: no device context\n");
      return 1;
    }
    FeedStream(term, data);
    return 0;
  }
  if (who.substr(0, 8) == "libvterm") {
#ifdef ZOV_HAVE_VTERM
    using Peer = zovbench::VTermScreen25x80::Drawing;
    const Peer drawing = who == "libvterm_at_once"    ? Peer::AtOnce
                         : who == "libvterm_per_read" ? Peer::OncePerRead
                                                      : Peer::None;
    if (who != "libvterm" && drawing == Peer::None) return Usage();
    if (drawing != Peer::None && !stream->sameScreen) {
      std::fprintf(stderr, "interpreter_icount: %.*s scrolls on libvterm\n",
                   (int)name.size(), name.data());
      return 3;
    }
    zovbench::VTermScreen25x80 screen(drawing);
    if (!screen.IsOpen()) {
      std::fprintf(stderr, "interpreter_icount: no device context\n");
      return 1;
    }
    FeedStream(screen, data);
    return 0;
#else
    std::fprintf(stderr, "interpreter_icount: built without libvterm\n");
    return 3;
#endif
  }
  return Usage();
}
