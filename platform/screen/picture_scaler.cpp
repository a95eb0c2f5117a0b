#include "screen/picture_scaler.h"

#include <algorithm>

namespace wpl {
namespace {

// Shares are fixed point: 12 bits an axis.  Averaged across, a channel
// keeps 16 bits (12 + 8, less 4), and its sum down a column (12 + 16 bits)
// stays inside 32.
constexpr int kShareBits = 12;
constexpr int kWhole = 1 << kShareBits;
constexpr int kAcrossShift = 4;
constexpr int kOutShift = 2 * kShareBits - kAcrossShift;

}  // namespace

void PictureScaler::Axis::Build(int cxSource, int cxPicture) {
  source = cxSource;
  picture = cxPicture;
  // In units of 1/picture of a source pixel, picture pixel d covers
  // [d * source, (d + 1) * source) and source pixel i [i * picture,
  // (i + 1) * picture).
  auto span = [&](int d) {
    const int64_t from = static_cast<int64_t>(d) * source;
    const int64_t to = from + source;
    return std::pair<int, int>(static_cast<int>(from / picture),
                               static_cast<int>((to - 1) / picture));
  };
  taps = 1;
  for (int d = 0; d < picture; ++d) {
    auto [lo, hi] = span(d);
    taps = std::max(taps, hi - lo + 1);
  }
  taps = std::min(taps, source);
  first.assign(picture, 0);
  shares.assign(static_cast<size_t>(picture) * taps, 0);
  for (int d = 0; d < picture; ++d) {
    auto [lo, hi] = span(d);
    // Every pixel reads `taps` source pixels; near the end they start
    // earlier, the first ones with no share.
    first[d] = std::min(lo, source - taps);
    uint16_t* share = &shares[static_cast<size_t>(d) * taps];
    const int64_t from = static_cast<int64_t>(d) * source;
    const int64_t to = from + source;
    int given = 0;
    for (int i = lo; i <= hi; ++i) {
      const int64_t covered =
          std::min(to, static_cast<int64_t>(i + 1) * picture) -
          std::max(from, static_cast<int64_t>(i) * picture);
      share[i - first[d]] =
          static_cast<uint16_t>((covered * kWhole + source / 2) / source);
      given += share[i - first[d]];
    }
    // Rounding may leave the sum a little off; the largest share makes it
    // whole, so that an area of one colour keeps it exactly.
    uint16_t* largest = std::max_element(share, share + taps);
    *largest = static_cast<uint16_t>(*largest + kWhole - given);
  }
}

bool PictureScaler::Axis::OneEach() const { return taps == 1; }

int PictureScaler::Axis::Floor(int sourceEdge) const {
  return static_cast<int>(static_cast<int64_t>(sourceEdge) * picture / source);
}

int PictureScaler::Axis::Ceil(int sourceEdge) const {
  return static_cast<int>(
      (static_cast<int64_t>(sourceEdge) * picture + source - 1) / source);
}

PictureScaler::PictureScaler(int cxSource, int cySource, int cxPicture,
                             int cyPicture) {
  x_.Build(cxSource, cxPicture);
  y_.Build(cySource, cyPicture);
  across_.resize(static_cast<size_t>(y_.taps) * cxPicture * 3);
  acrossRow_.assign(y_.taps, -1);
  rows_.resize(y_.taps);
  out_.resize(cxPicture);
}

RECT PictureScaler::PictureRect(const RECT& rcSource) const {
  return RECT{std::max(x_.Floor(rcSource.left), 0),
              std::max(y_.Floor(rcSource.top), 0),
              std::min(x_.Ceil(rcSource.right), x_.picture),
              std::min(y_.Ceil(rcSource.bottom), y_.picture)};
}

namespace {

// The loops of one row, with the number of taps known to the compiler
// where it is small (Taps 0: any, from `taps`), so that the common 2 and 3
// unroll.
template <int Taps>
void Across(const uint32_t* src, const int* first, const uint16_t* shares,
            int taps, int x0, int x1, uint16_t* red, uint16_t* green,
            uint16_t* blue) {
  if (Taps != 0) taps = Taps;
  for (int x = x0; x < x1; ++x) {
    const uint32_t* in = src + first[x];
    const uint16_t* share = shares + static_cast<size_t>(x) * taps;
    // Red and blue side by side in one 64-bit sum, 32 bits apart.
    uint64_t rb = 0;
    uint32_t g = 0;
    for (int t = 0; t < taps; ++t) {
      const uint32_t px = in[t];
      rb += ((static_cast<uint64_t>(px & 0xFF0000) << 16) | (px & 0xFF)) *
            share[t];
      g += (px & 0xFF00) * share[t];
    }
    const int i = x - x0;
    red[i] = static_cast<uint16_t>(rb >> (32 + kAcrossShift));
    green[i] = static_cast<uint16_t>(g >> (8 + kAcrossShift));
    blue[i] = static_cast<uint16_t>((rb & 0xFFFFFFFF) >> kAcrossShift);
  }
}

// Rows averaged across are kept as three planes (red, green, blue) of
// `plane` values each, so that the sum down the taps runs straight along
// memory.
template <int Taps>
void Down(const uint16_t* const* rows, size_t plane, const uint16_t* share,
          int taps, int width, uint32_t* __restrict out) {
  if (Taps != 0) taps = Taps;
  constexpr uint32_t kHalf = 1u << (kOutShift - 1);
  for (int i = 0; i < width; ++i) {
    uint32_t r = kHalf, g = kHalf, b = kHalf;
    for (int t = 0; t < taps; ++t) {
      const uint16_t* __restrict in = rows[t];
      r += share[t] * in[i];
      g += share[t] * in[plane + i];
      b += share[t] * in[2 * plane + i];
    }
    out[i] = (r >> kOutShift) << 16 | (g >> kOutShift) << 8 | (b >> kOutShift);
  }
}

}  // namespace

void PictureScaler::AcrossRow(const Surface& source, int sy, int x0, int x1,
                              uint16_t* out) const {
  const uint32_t* src = source.Row(sy);
  const size_t plane = x_.picture;
  uint16_t* red = out;
  uint16_t* green = out + plane;
  uint16_t* blue = out + 2 * plane;
  const int* first = x_.first.data();
  const uint16_t* shares = x_.shares.data();
  switch (x_.taps) {
    case 2:
      return Across<2>(src, first, shares, 2, x0, x1, red, green, blue);
    case 3:
      return Across<3>(src, first, shares, 3, x0, x1, red, green, blue);
    default:
      return Across<0>(src, first, shares, x_.taps, x0, x1, red, green, blue);
  }
}

void PictureScaler::Draw(
    const Surface& source, const RECT& rcPicture,
    const std::function<void(int y, const uint32_t* px)>& row) {
  const int x0 = rcPicture.left;
  const int x1 = rcPicture.right;
  const int width = x1 - x0;
  if (width <= 0) return;
  if (x_.OneEach() && y_.OneEach()) {
    for (int y = rcPicture.top; y < rcPicture.bottom; ++y) {
      const uint32_t* src = source.Row(y_.first[y]);
      for (int x = x0; x < x1; ++x) out_[x - x0] = src[x_.first[x]];
      row(y, out_.data());
    }
    return;
  }
  // The source may have changed since the last call: nothing is kept.
  std::fill(acrossRow_.begin(), acrossRow_.end(), -1);
  const int taps = y_.taps;
  const size_t plane = x_.picture;
  const size_t slotSize = plane * 3;
  for (int y = rcPicture.top; y < rcPicture.bottom; ++y) {
    const uint16_t* share = &y_.shares[static_cast<size_t>(y) * taps];
    for (int t = 0; t < taps; ++t) {
      const int sy = y_.first[y] + t;
      const int slot = sy % taps;
      uint16_t* across = &across_[slot * slotSize];
      if (acrossRow_[slot] != sy) {
        AcrossRow(source, sy, x0, x1, across);
        acrossRow_[slot] = sy;
      }
      rows_[t] = across;
    }
    switch (taps) {
      case 2:
        Down<2>(rows_.data(), plane, share, 2, width, out_.data());
        break;
      case 3:
        Down<3>(rows_.data(), plane, share, 3, width, out_.data());
        break;
      default:
        Down<0>(rows_.data(), plane, share, taps, width, out_.data());
        break;
    }
    row(y, out_.data());
  }
}

}  // namespace wpl
