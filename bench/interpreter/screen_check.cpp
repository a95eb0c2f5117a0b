/*
 * Replays a byte stream through one OurTerminal and through fresh libvterm peers, and adds up
 * where the results part. Without `pixels` a single undrawn peer gives cells and cursor; with it,
 * an AtOnce peer gives those and a bitmap, and a OncePerRead peer adds its bitmap alone. Both
 * sides go through FeedInReads, so they see the same read boundaries.
 */
#include "screen_check.h"

#include <cstdio>
#include <vector>

#include "our_terminal.h"
#include "reads.h"
#include "vterm_screen.h"

namespace zovbench {

namespace {

std::string Cell(int row, int col, char ours, char peer) {
  char text[80];
  std::snprintf(text, sizeof text, "cell %d,%d: '%c' against '%c'", row, col,
                ours, peer);
  return text;
}

long PixelsDiffering(const wpl::Surface& a, const wpl::Surface& b,
                     std::string& first) {
  if (a.cx != b.cx || a.cy != b.cy) {
    if (first.empty()) first = "bitmaps of different sizes";
    return static_cast<long>(a.px.size());
  }
  long n = 0;
  for (size_t i = 0; i < a.px.size(); ++i) {
    if (a.px[i] == b.px[i]) continue;
    if (n++ == 0 && first.empty()) {
      char text[80];
      // Pixels lie row after row, so in a bitmap 640 wide index 1283 is reported as pixel 3,2.
      std::snprintf(text, sizeof text, "pixel %zu,%zu", i % a.cx, i / a.cx);
      first = text;
    }
  }
  return n;
}

}  // namespace

ScreenCheck CompareScreens(std::string_view bytes, bool pixels) {
  using Drawing = VTermScreen25x80::Drawing;
  ScreenCheck check;
  OurTerminal ours(OurTerminal::Drawing::Bitmap);
  FeedInReads(ours, bytes);
  const std::vector<Drawing> peers =
      pixels ? std::vector{Drawing::AtOnce, Drawing::OncePerRead}
             : std::vector{Drawing::None};
  for (const Drawing drawing : peers) {
    VTermScreen25x80 peer(drawing);
    FeedInReads(peer, bytes);
    if (const wpl::Surface* drawn = peer.Pixels())
      check.pixelsDiffering +=
          PixelsDiffering(*ours.Pixels(), *drawn, check.first);
    // The AtOnce peer took the same bytes, so comparing cells again would count each difference
    // twice.
    if (drawing == Drawing::OncePerRead) continue;
    for (int row = 0; row < VTermPainter::kRows; ++row) {
      for (int col = 0; col < VTermPainter::kCols; ++col) {
        const char a = ours.CharAt(row, col), b = peer.CharAt(row, col);
        if (a == b) continue;
        // The first differing cell replaces a pixel position noted just above.
        if (check.cellsDiffering++ == 0) check.first = Cell(row, col, a, b);
      }
    }
    check.cursorSame = ours.CursorRow() == peer.CursorRow() &&
                       ours.CursorCol() == peer.CursorCol();
  }
  return check;
}

}  // namespace zovbench
