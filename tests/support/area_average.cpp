/*
 * Averages by area: each source pixel counts by the part of it that the target pixel covers.
 */
#include "area_average.h"

#include <algorithm>

namespace zovtest {

int Channel(uint32_t px, int c) { return px >> (16 - 8 * c) & 0xFF; }

double AreaAverage(const wpl::Surface& src, int cx, int cy, int x, int y,
                   int c) {
  const double sx = static_cast<double>(src.cx) / cx;
  const double sy = static_cast<double>(src.cy) / cy;
  const double x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
  double sum = 0;
  // Shrinking 3 columns to 2 gives sx = 1.5; target column 1 spans 1.5 to 3, so source columns 1
  // and 2 weigh 0.5 and 1.
  for (int j = static_cast<int>(y0); j < src.cy && j < y1; ++j) {
    const double h = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
    for (int i = static_cast<int>(x0); i < src.cx && i < x1; ++i) {
      const double w = std::min<double>(i + 1, x1) - std::max<double>(i, x0);
      sum += w * h * Channel(src.At(i, j), c);
    }
  }
  return sum / (sx * sy);
}

}  // namespace zovtest
