#include "display/picture_scaler.h"

#include <algorithm>

namespace wpl {
namespace {

// Shares are fixed point: 12 bits per axis keep a row's weighted sum of a
// channel (12 + 8 bits, less the 4 dropped after the first axis) and the
// second axis's sum of those (12 + 16 bits) inside 32 bits.
constexpr int kShareBits = 12;
constexpr uint32_t kWhole = 1u << kShareBits;
constexpr int kRowShift = 4;
constexpr int kOutShift = 2 * kShareBits - kRowShift;

}  // namespace

void PictureScaler::Axis::Build(int cxSource, int cxPicture) {
  source = cxSource;
  picture = cxPicture;
  firstSource.assign(picture, 0);
  firstShare.assign(picture + 1, 0);
  shares.clear();
  fOneEach = true;
  // In units of 1/picture of a source pixel, picture pixel d covers
  // [d * source, (d + 1) * source) and source pixel i [i * picture,
  // (i + 1) * picture).
  for (int d = 0; d < picture; ++d) {
    const int64_t from = static_cast<int64_t>(d) * source;
    const int64_t to = from + source;
    const int first = static_cast<int>(from / picture);
    const int last = static_cast<int>((to - 1) / picture);
    firstSource[d] = first;
    firstShare[d] = static_cast<int>(shares.size());
    const size_t begin = shares.size();
    int given = 0;
    for (int i = first; i <= last; ++i) {
      const int64_t covered =
          std::min(to, static_cast<int64_t>(i + 1) * picture) -
          std::max(from, static_cast<int64_t>(i) * picture);
      const auto share =
          static_cast<uint16_t>((covered * kWhole + source / 2) / source);
      shares.push_back(share);
      given += share;
    }
    // Rounding may leave the sum a little off; the largest share makes it
    // whole, so that an area of one colour keeps it exactly.
    auto largest = std::max_element(shares.begin() + begin, shares.end());
    *largest =
        static_cast<uint16_t>(*largest + static_cast<int>(kWhole) - given);
    if (last != first) fOneEach = false;
  }
  firstShare[picture] = static_cast<int>(shares.size());
}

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
  sums_.resize(static_cast<size_t>(cxPicture) * 3);
}

RECT PictureScaler::PictureRect(const RECT& rcSource) const {
  return RECT{std::max(x_.Floor(rcSource.left), 0),
              std::max(y_.Floor(rcSource.top), 0),
              std::min(x_.Ceil(rcSource.right), x_.picture),
              std::min(y_.Ceil(rcSource.bottom), y_.picture)};
}

void PictureScaler::Row(const Surface& source, int y, int x0, int x1,
                        uint32_t* out) {
  if (x_.fOneEach && y_.fOneEach) {
    const uint32_t* src = source.Row(y_.firstSource[y]);
    for (int x = x0; x < x1; ++x) *out++ = src[x_.firstSource[x]];
    return;
  }
  std::fill(sums_.begin() + x0 * 3, sums_.begin() + x1 * 3, 0u);
  int sy = y_.firstSource[y];
  for (int t = y_.firstShare[y]; t < y_.firstShare[y + 1]; ++t, ++sy) {
    const uint32_t shareY = y_.shares[t];
    const uint32_t* src = source.Row(sy);
    for (int x = x0; x < x1; ++x) {
      uint32_t r = 0, g = 0, b = 0;
      int sx = x_.firstSource[x];
      for (int u = x_.firstShare[x]; u < x_.firstShare[x + 1]; ++u, ++sx) {
        const uint32_t px = src[sx];
        const uint32_t share = x_.shares[u];
        r += share * (px >> 16 & 0xFF);
        g += share * (px >> 8 & 0xFF);
        b += share * (px & 0xFF);
      }
      uint32_t* sum = &sums_[static_cast<size_t>(x) * 3];
      sum[0] += shareY * (r >> kRowShift);
      sum[1] += shareY * (g >> kRowShift);
      sum[2] += shareY * (b >> kRowShift);
    }
  }
  constexpr uint32_t kHalf = 1u << (kOutShift - 1);
  for (int x = x0; x < x1; ++x) {
    const uint32_t* sum = &sums_[static_cast<size_t>(x) * 3];
    *out++ = ((sum[0] + kHalf) >> kOutShift) << 16 |
             ((sum[1] + kHalf) >> kOutShift) << 8 |
             ((sum[2] + kHalf) >> kOutShift);
  }
}

}  // namespace wpl
