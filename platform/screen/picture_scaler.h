// The screen drawn into a picture of another size.  Where a picture pixel
// covers whole screen pixels of one colour (1:1, whole multiples) it takes
// that colour; elsewhere it is the average of the screen area it covers, so
// that a picture smaller than the screen loses no row or column: a stroke
// one pixel wide turns lighter, never absent.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "wpl/surface.h"

namespace wpl {

class PictureScaler {
 public:
  PictureScaler() = default;
  PictureScaler(int cxSource, int cySource, int cxPicture, int cyPicture);

  // The picture pixels that depend on rcSource's pixels.
  RECT PictureRect(const RECT& rcSource) const;
  // Makes the rows of rcPicture (inside the picture) from the source, top
  // to bottom; each goes to row(y, pixels) with its pixels (0x00RRGGBB)
  // from rcPicture.left on, valid during the call.
  void Draw(const Surface& source, const RECT& rcPicture,
            const std::function<void(int y, const uint32_t* px)>& row);

 private:
  // One axis: the `taps` source pixels from first[d] on that picture pixel
  // d covers, and their shares (shares[d * taps + t], zero for a pixel it
  // does not reach), which add up to a whole for every picture pixel.
  struct Axis {
    int source = 0;
    int picture = 0;
    int taps = 1;
    std::vector<int> first;
    std::vector<uint16_t> shares;

    void Build(int cxSource, int cxPicture);
    bool OneEach() const;
    int Floor(int sourceEdge) const;
    int Ceil(int sourceEdge) const;
  };

  // Source row sy averaged across for picture columns [x0, x1): a plane
  // each of red, green and blue in 16-bit fixed point, x_.picture apart.
  void AcrossRow(const Surface& source, int sy, int x0, int x1,
                 uint16_t* out) const;

  Axis x_;
  Axis y_;
  // Rows averaged across, one slot for each source row a picture row takes
  // (source row sy in slot sy % y_.taps), and which row each slot holds.
  std::vector<uint16_t> across_;
  std::vector<int> acrossRow_;
  std::vector<const uint16_t*> rows_;  // the slots one picture row takes
  std::vector<uint32_t> out_;
};

}  // namespace wpl
