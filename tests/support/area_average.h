// The reference for a picture smaller than the screen: each pixel the exact
// average, in floating point, of the screen area it covers.
#pragma once

#include "wpl/surface.h"

namespace zovtest {

// Channel c (0 red, 1 green, 2 blue) of a pixel.
int Channel(uint32_t px, int c);
// The average of channel c over the area of src that pixel (x, y) of a
// cx x cy picture covers.
double AreaAverage(const wpl::Surface& src, int cx, int cy, int x, int y,
                   int c);

}  // namespace zovtest
