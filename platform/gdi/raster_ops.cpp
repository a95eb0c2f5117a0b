/*
 * Applies a ternary raster operation to a run of pixels. ApplyRop chooses the operation once per
 * run and hands it to a loop instantiated for it, so common codes avoid the general bit-by-bit
 * evaluation. Results are masked to 24 bits, which leaves the top byte zero.
 */
#include "gdi/raster_ops.h"

namespace wpl::gdi {

namespace {

constexpr uint32_t kMask = 0xFFFFFF;

// Joins one term for each set bit of the code, whose index spells P, S, D. Code 0xCC has bits 2,
// 3, 6 and 7, the four with S set, so the result is s.
uint32_t Evaluate(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if ((code >> i) & 1) {
      r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
  }
  return r & kMask;
}

template <class Op>
void Span(const uint32_t* s, uint32_t* d, int n, Op op) {
  // A null source reads as zero.
  for (int i = 0; i < n; ++i) d[i] = op(s ? s[i] : 0, d[i]) & kMask;
}

}  // namespace

void ApplyRop(uint8_t code, uint32_t p, const uint32_t* s, uint32_t* d, int n) {
  switch (code) {
    case 0x00:  // BLACKNESS
      return Span(s, d, n, [](uint32_t, uint32_t) { return 0u; });
    case 0xFF:  // WHITENESS
      return Span(s, d, n, [](uint32_t, uint32_t) { return kMask; });
    case 0xCC:  // SRCCOPY
      return Span(s, d, n, [](uint32_t sv, uint32_t) { return sv; });
    case 0xEE:  // SRCPAINT
      return Span(s, d, n, [](uint32_t sv, uint32_t dv) { return sv | dv; });
    case 0x88:  // SRCAND
      return Span(s, d, n, [](uint32_t sv, uint32_t dv) { return sv & dv; });
    case 0x66:  // SRCINVERT
      return Span(s, d, n, [](uint32_t sv, uint32_t dv) { return sv ^ dv; });
    case 0x55:  // DSTINVERT
      return Span(s, d, n, [](uint32_t, uint32_t dv) { return ~dv; });
    case 0xF0:  // PATCOPY
      return Span(s, d, n, [p](uint32_t, uint32_t) { return p; });
    case 0x5A:  // PATINVERT
      return Span(s, d, n, [p](uint32_t, uint32_t dv) { return p ^ dv; });
    default:
      return Span(s, d, n, [code, p](uint32_t sv, uint32_t dv) {
        return Evaluate(code, p, sv, dv);
      });
  }
}

}  // namespace wpl::gdi
