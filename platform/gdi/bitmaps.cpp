/*
 * Stores every bitmap as a surface of one uint32_t per pixel, whatever its depth, and converts to
 * and from the packed rows callers use. CreateBitmap and CreateCompatibleBitmap both end in
 * NewBitmap, which unpacks the caller's bits, if there are any, and puts the object in the table;
 * GetBitmapBits packs the pixels again. Both directions take their row length from RowBytes, so
 * bits read out can be passed back in.
 */
#include "gdi/bitmaps.h"

#include <algorithm>

#include "gdi/device_context.h"
#include "gdi/gdi_internal.h"

namespace wpl::gdi {

namespace {

// Bounds the memory one bitmap may take (64 MB of pixels).
constexpr long long kMaxPixels = 16 * 1024 * 1024;

// Monochrome rows round up to whole 16-bit words: 17 pixels take (17 + 15) / 16 * 2 = 4 bytes.
int RowBytes(int cx, bool mono) { return mono ? (cx + 15) / 16 * 2 : cx * 4; }

HBITMAP NewBitmap(int cx, int cy, bool mono, const BYTE* bits) {
  if (cx < 0 || cy < 0) return 0;
  if (cx == 0 || cy == 0) {
    // An empty bitmap is a 1 x 1 monochrome one, as Windows makes it.
    cx = cy = 1;
    mono = true;
    bits = nullptr;
  }
  // The product is widened first, since two large ints could overflow, and checked before the
  // surface is allocated.
  if (static_cast<long long>(cx) * cy > kMaxPixels) return 0;
  Bitmap bm{Surface(cx, cy, 0x000000), mono};
  if (bits) {
    const int stride = RowBytes(cx, mono);
    for (int y = 0; y < cy; ++y) {
      const BYTE* src = bits + static_cast<size_t>(y) * stride;
      uint32_t* row = bm.surface.Row(y);
      for (int x = 0; x < cx; ++x) {
        if (mono) {
          // Pixel 10 is bit 7 - 2 = 5 of byte 1.
          row[x] = (src[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFF : 0x000000;
        } else {
          const BYTE* p = src + x * 4;
          row[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
        }
      }
    }
  }
  bm.surface.TakeDamage();
  return Objects().Add(Object{std::move(bm)});
}

}  // namespace

int BitmapRowBytes(const Bitmap& bm) {
  return RowBytes(bm.surface.cx, bm.mono);
}

const Surface* BitmapSurface(HBITMAP hbm) {
  const Bitmap* bm = Objects().FindAs<Bitmap>(hbm);
  return bm ? &bm->surface : nullptr;
}

}  // namespace wpl::gdi

using namespace wpl::gdi;

HBITMAP CreateBitmap(int nWidth, int nHeight, BYTE nPlanes, BYTE nBitCount,
                     const void* lpBits) {
  if (nPlanes != 1 || (nBitCount != 1 && nBitCount != 32)) return 0;
  return NewBitmap(nWidth, nHeight, nBitCount == 1,
                   static_cast<const BYTE*>(lpBits));
}

HBITMAP CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight) {
  const DC* dc = FindDC(hDC);
  if (!dc) return 0;
  // For a memory DC the depth is that of the bitmap it has selected now.
  return NewBitmap(nWidth, nHeight, dc->mono, nullptr);
}

LONG GetBitmapBits(HBITMAP hBitmap, LONG dwCount, LPSTR lpBits) {
  const Bitmap* bm = Objects().FindAs<Bitmap>(hBitmap);
  if (!bm || !lpBits || dwCount <= 0) return 0;
  const int stride = BitmapRowBytes(*bm);
  const long long total = static_cast<long long>(stride) * bm->surface.cy;
  const LONG count = static_cast<LONG>(std::min<long long>(dwCount, total));
  BYTE* out = reinterpret_cast<BYTE*>(lpBits);
  // The count may end in the middle of a row, so each byte is located on its own: in a colour
  // bitmap 3 pixels wide (stride 12), byte 17 is row 1, offset 5, the green of pixel 1.
  for (LONG i = 0; i < count; ++i) {
    const int y = i / stride, offset = i % stride;
    const uint32_t* row = bm->surface.Row(y);
    if (bm->mono) {
      BYTE b = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = offset * 8 + bit;
        // The width test must come first: padding bits have no pixel behind them and stay 0.
        if (x < bm->surface.cx && row[x]) b |= 0x80 >> bit;
      }
      out[i] = b;
    } else {
      const uint32_t px = row[offset / 4];
      const int k = offset % 4;
      out[i] = k == 3 ? 0 : static_cast<BYTE>(px >> (8 * k));
    }
  }
  return count;
}
