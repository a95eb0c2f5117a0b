// Host bytes drawn twice on surfaces that start with the same stripes: at
// once, byte by byte outside any batch, and in batches of the lengths the
// input gives, where the cells are marked and drawn at each batch's end.
// Both must leave every pixel, the screen model and the context's colours
// the same.
//
// Input: the first byte bounds the batches' lengths (1 to 256), the next six
// are the normal text and background colours, the rest are host bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/globals.h"
#include "fuzz/finding.h"
#include "terminal/termscreen.h"
#include "terminal_bitmap.h"
#include "wpl/surface_dc.h"

namespace {

constexpr size_t kHeader = 7;

TerminalBitmap* pStripes;

// Stripes across and down, so that a cell drawn that should not be, or not
// drawn that should, shows.  Drawn once, copied for every input.
void DrawStripes(const TerminalBitmap& canvas) {
  const HDC hdc = canvas.Dc();
  const int cx = canvas.Pixels().cx, cy = canvas.Pixels().cy;
  PatBlt(hdc, 0, 0, cx, cy, WHITENESS);
  for (int y = 0; y < cy; y += 3) PatBlt(hdc, 0, y, cx, 1, DSTINVERT);
  for (int x = 0; x < cx; x += 5) PatBlt(hdc, x, 0, 1, cy, DSTINVERT);
}

void Start(const TerminalBitmap& canvas, COLORREF crText, COLORREF crBack) {
  const HDC hdc = canvas.Dc();
  // Copied as memory: a blit would cost more than the drawing fuzzed.
  wpl::gdi::DCSurface(hdc)->px = pStripes->Pixels().px;
  SetTextColor(hdc, crText);
  SetBkColor(hdc, crBack);
}

struct Model {
  char achScreen[SCREEN_ROWS][SCREEN_COLS + 1];
  short nRow, nCol, xCaret, yCaret, fReverse;

  static Model Now() {
    Model m;
    std::memcpy(m.achScreen, ::achScreen, sizeof m.achScreen);
    m.nRow = ::nRow;
    m.nCol = ::nCol;
    m.xCaret = ::xCaret;
    m.yCaret = ::yCaret;
    m.fReverse = ::fReverse;
    return m;
  }
  bool operator==(const Model& o) const {
    return std::memcmp(achScreen, o.achScreen, sizeof achScreen) == 0 &&
           nRow == o.nRow && nCol == o.nCol && xCaret == o.xCaret &&
           yCaret == o.yCaret && fReverse == o.fReverse;
  }
};

TerminalBitmap* pAtOnce;
TerminalBitmap* pBatched;

// The lengths of the batches, from a generator seeded by the input.
class Lengths {
 public:
  Lengths(unsigned most, uint32_t seed) : most_(most), state_(seed | 1) {}
  size_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return 1 + state_ % most_;
  }

 private:
  unsigned most_;
  uint32_t state_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pAtOnce = new TerminalBitmap;
  pBatched = new TerminalBitmap;
  pStripes = new TerminalBitmap;
  if (!pAtOnce->IsOpen() || !pBatched->IsOpen() || !pStripes->IsOpen())
    Finding("no memory DC");
  DrawStripes(*pStripes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const unsigned most = 1u + data[0];
  const COLORREF crTextIn = RGB(data[1], data[2], data[3]);
  const COLORREF crBackIn = RGB(data[4], data[5], data[6]);
  const uint8_t* bytes = data + kHeader;
  const size_t n = size - kHeader;

  // At once: the interpreter outside a batch, with the colours a batch
  // would take, and put back to normal at the end as a batch's end does.
  Start(*pAtOnce, crTextIn, crBackIn);
  TermResetScreen();
  hdcTerm = pAtOnce->Dc();
  crText = crTextIn;
  crBk = crBackIn;
  for (size_t i = 0; i < n; i++) TermProcessChar((BYTE)(bytes[i] & 0x7F));
  if (fReverse) TermNormalColors();
  const Model expected = Model::Now();

  Start(*pBatched, crTextIn, crBackIn);
  TermResetScreen();
  hdcTerm = pBatched->Dc();
  Lengths lengths(most, static_cast<uint32_t>(size) * 2654435761u + data[0]);
  for (size_t at = 0; at < n;) {
    const size_t end = std::min(n, at + lengths.Next());
    TermBeginBatch();
    for (; at < end; at++) TermProcessChar((BYTE)(bytes[at] & 0x7F));
    TermEndBatch();
  }
  hdcTerm = 0;

  if (!(Model::Now() == expected)) Finding("the screen models differ");
  if (GetTextColor(pBatched->Dc()) != GetTextColor(pAtOnce->Dc()) ||
      GetBkColor(pBatched->Dc()) != GetBkColor(pAtOnce->Dc())) {
    Finding("the contexts' colours differ");
  }
  const wpl::Surface& a = pAtOnce->Pixels();
  const wpl::Surface& b = pBatched->Pixels();
  if (std::memcmp(a.px.data(), b.px.data(), a.px.size() * sizeof a.px[0]) == 0)
    return 0;
  for (size_t i = 0; i < a.px.size(); i++) {
    if (a.px[i] != b.px[i]) {
      Finding("pixel %zu,%zu differs: %06x at once, %06x in batches", i % a.cx,
              i / a.cx, a.px[i], b.px[i]);
    }
  }
  return 0;
}
