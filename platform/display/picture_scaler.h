// The screen drawn into a picture of another size.  Where a picture pixel
// covers whole screen pixels of one colour (1:1, whole multiples) it takes
// that colour; elsewhere it is the average of the screen area it covers, so
// that a picture smaller than the screen loses no row or column: a stroke
// one pixel wide turns lighter, never absent.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/surface.h"

namespace wpl {

class PictureScaler {
 public:
  PictureScaler() = default;
  PictureScaler(int cxSource, int cySource, int cxPicture, int cyPicture);

  // The picture pixels that depend on rcSource's pixels.
  RECT PictureRect(const RECT& rcSource) const;
  // Picture row y, columns [x0, x1), into out (0x00RRGGBB).
  void Row(const Surface& source, int y, int x0, int x1, uint32_t* out);

 private:
  // One axis: the source pixels each picture pixel covers and their
  // shares, which add up to kWhole for every picture pixel.
  struct Axis {
    int source = 0;
    int picture = 0;
    std::vector<int> firstSource;  // per picture pixel
    std::vector<int> firstShare;   // per picture pixel, into shares; +1 end
    std::vector<uint16_t> shares;
    bool fOneEach = true;  // every picture pixel takes one source pixel

    void Build(int cxSource, int cxPicture);
    int Floor(int sourceEdge) const;
    int Ceil(int sourceEdge) const;
  };

  Axis x_;
  Axis y_;
  std::vector<uint32_t> sums_;  // per picture column: R, G, B
};

}  // namespace wpl
