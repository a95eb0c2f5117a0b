// Bitmaps' bits as CreateBitmap takes them and GetBitmapBits gives them:
// monochrome rows of bits (1 white, 0 black, first pixel in the high bit)
// padded to 16 bits, colour pixels of 4 bytes blue, green, red, 0.
#pragma once

#include "gdi/object_table.h"

namespace wpl::gdi {

int BitmapRowBytes(const Bitmap& bm);

}  // namespace wpl::gdi
