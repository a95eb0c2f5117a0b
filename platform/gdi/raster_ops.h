// Ternary raster operations: how pattern (the brush), source and destination
// pixels combine, bit by bit, as the operation's code says.
#pragma once

#include <cstdint>

#include <windows.h>

namespace wpl::gdi {

// The operation's code: bit (P << 2 | S << 1 | D) is the result for those
// pattern, source and destination bits.
constexpr uint8_t RopCode(DWORD rop) { return (rop >> 16) & 0xFF; }
constexpr bool RopUsesSource(uint8_t code) {
  return (((code >> 2) ^ code) & 0x33) != 0;
}
constexpr bool RopUsesPattern(uint8_t code) {
  return (((code >> 4) ^ code) & 0x0F) != 0;
}

// d[i] = code(pattern, s[i], d[i]) for n pixels; s is unused (may be null)
// when the code does not depend on the source.
void ApplyRop(uint8_t code, uint32_t pattern, const uint32_t* s, uint32_t* d,
              int n);

}  // namespace wpl::gdi
