/*
 * Picks one image out of an icon group, and turns a stored icon bitmap into the top-down colour,
 * mask and alpha arrays of an IconImage. The two steps are separate: the first yields only an
 * ordinal, and the caller must fetch that image's bytes for the second. Both read through a
 * ByteReader and test its state after a run of reads instead of after each one. Every failure
 * leaves its reason in *pError, and the decoder writes *pOut only when the whole image has been
 * read.
 */
#include "user/core/icon_image.h"

#include <cstdlib>
#include <limits>

#include "res/byte_reader.h"

namespace wpl::icon {
namespace {

// Icons are small; anything larger is taken for damage.
constexpr int kMaxSide = 256;

// Rows are padded to whole 32-bit units, so the bits are rounded up: 20 pixels at 1 bit take (20 +
// 31) / 32 = 1 unit or 4 bytes, 33 pixels take 2 units or 8 bytes.
size_t RowBytes(int cx, int bitCount) {
  return (static_cast<size_t>(cx) * static_cast<size_t>(bitCount) + 31) / 32 *
         4;
}

// Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12, which is byte 1
// with shift 8 - 4 - 4 = 0, the low half. The bit count must divide 8, because a pixel is read
// from one byte only.
int Bit(const uint8_t* row, int x, int bitCount) {
  size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bitCount);
  int shift = 8 - bitCount - static_cast<int>(bit % 8);
  return (row[bit / 8] >> shift) & ((1 << bitCount) - 1);
}

}  // namespace

std::optional<WORD> ChooseGroupEntry(std::span<const uint8_t> group, int cx,
                                     int cy, std::string* pError) {
  res::ByteReader r(group);
  WORD reserved = r.Word("icon group header");
  WORD type = r.Word("icon group header");
  WORD count = r.Word("icon group header");
  // A header cut short is not reported here; the loop is then skipped and the check after it
  // passes on the reader's error.
  if (r.Ok() && (reserved != 0 || type != 1)) {
    *pError = "not an icon group";
    return std::nullopt;
  }
  std::optional<WORD> best;
  long bestDistance = std::numeric_limits<long>::max();
  int bestBits = -1;
  for (WORD i = 0; i < count && r.Ok(); ++i) {
    // A width or height byte of 0 stands for 256.
    int width = r.Byte("icon group entry");
    int height = r.Byte("icon group entry");
    r.Skip(4, "icon group entry");  // colour count, reserved, planes
    int bits = r.Word("icon group entry");
    r.Dword("icon group entry");  // bytes in the image
    WORD id = r.Word("icon group entry");
    if (!r.Ok()) break;
    width = width == 0 ? 256 : width;
    height = height == 0 ? 256 : height;
    long distance = std::labs(width - cx) + std::labs(height - cy);
    // On a full tie the earlier entry stays. Asked for 32 x 32, entries of 16 x 16 and 48 x 48 are
    // both 32 away, so the colour depth decides between them.
    if (distance < bestDistance ||
        (distance == bestDistance && bits > bestBits)) {
      best = id;
      bestDistance = distance;
      bestBits = bits;
    }
  }
  // A group cut short is refused whole, even when a complete entry was already chosen.
  if (!r.Ok()) {
    *pError = r.Error();
    return std::nullopt;
  }
  if (!best) *pError = "the icon group has no images";
  return best;
}

bool DecodeIconImage(std::span<const uint8_t> data, IconImage* pOut,
                     std::string* pError) {
  if (data.size() >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' &&
      data[3] == 'G') {
    *pError = "PNG icon images are not supported";
    return false;
  }
  res::ByteReader r(data);
  DWORD cbHeader = r.Dword("icon bitmap header");
  auto width = static_cast<int32_t>(r.Dword("icon bitmap header"));
  auto height2 = static_cast<int32_t>(r.Dword("icon bitmap header"));
  WORD planes = r.Word("icon bitmap header");
  WORD bitCount = r.Word("icon bitmap header");
  DWORD compression = r.Dword("icon bitmap header");
  r.Skip(12, "icon bitmap header");  // image size, resolution
  DWORD colorsUsed = r.Dword("icon bitmap header");
  if (!r.Ok()) {
    *pError = r.Error();
    return false;
  }
  if (cbHeader < 40 || planes != 1 || compression != 0) {
    *pError = "icon image is not an uncompressed bitmap";
    return false;
  }
  // The height counts the colour rows and the mask rows.
  const int cx = width;
  const int cy = height2 / 2;
  // Negative heights are refused too. With both sides held to 1..256, the sizes computed below
  // stay small, at most 256 * 4 * 256 bytes of colour.
  if (cx <= 0 || cy <= 0 || cx > kMaxSide || cy > kMaxSide ||
      height2 % 2 != 0) {
    *pError = "icon image size " + std::to_string(width) + " x " +
              std::to_string(height2) + " is not usable";
    return false;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 &&
      bitCount != 32) {
    *pError = "icon image of " + std::to_string(bitCount) +
              " bits per pixel is not supported";
    return false;
  }
  std::vector<uint32_t> palette;
  if (bitCount <= 8) {
    size_t maxColors = size_t{1} << bitCount;
    // A count of 0 means a full palette, 16 entries at 4 bits. A shorter one is accepted, and
    // pixels that index past its end become black.
    size_t n = colorsUsed == 0 ? maxColors : size_t{colorsUsed};
    if (n > maxColors) {
      *pError = "icon palette is larger than its bits allow";
      return false;
    }
    // Starts over at cbHeader, not after the 40 bytes read, so that the extra fields of a longer
    // header are skipped.
    r = res::ByteReader(data, cbHeader);
    for (size_t i = 0; i < n; ++i) {
      BYTE b = r.Byte("icon palette");
      BYTE g = r.Byte("icon palette");
      BYTE rd = r.Byte("icon palette");
      r.Byte("icon palette");
      palette.push_back(static_cast<uint32_t>(rd) << 16 | g << 8 | b);
    }
  } else {
    r = res::ByteReader(data, cbHeader);
  }
  const size_t cbColorRow = RowBytes(cx, bitCount);
  const size_t cbMaskRow = RowBytes(cx, 1);
  auto colorRows =
      r.Bytes(cbColorRow * static_cast<size_t>(cy), "icon colours");
  auto maskRows = r.Bytes(cbMaskRow * static_cast<size_t>(cy), "icon mask");
  // This one check covers the palette and both blocks of rows, and must come before the loop takes
  // pointers into them.
  if (!r.Ok()) {
    *pError = r.Error();
    return false;
  }

  IconImage img;
  img.cx = cx;
  img.cy = cy;
  img.colors.resize(static_cast<size_t>(cx) * cy);
  img.mask.resize(img.colors.size());
  bool fAlpha = false;
  // Kept aside until all pixels are seen, because a single non-zero byte anywhere makes the
  // channel count.
  std::vector<uint8_t> alpha(img.colors.size());
  for (int y = 0; y < cy; ++y) {
    // Rows are stored from the bottom up.
    const uint8_t* colorRow =
        colorRows.data() + cbColorRow * static_cast<size_t>(cy - 1 - y);
    const uint8_t* maskRow =
        maskRows.data() + cbMaskRow * static_cast<size_t>(cy - 1 - y);
    for (int x = 0; x < cx; ++x) {
      size_t i = static_cast<size_t>(y) * cx + x;
      img.mask[i] = static_cast<uint8_t>(Bit(maskRow, x, 1));
      if (bitCount <= 8) {
        size_t index = static_cast<size_t>(Bit(colorRow, x, bitCount));
        img.colors[i] = index < palette.size() ? palette[index] : 0;
      } else {
        const uint8_t* p = colorRow + static_cast<size_t>(x) * (bitCount / 8);
        img.colors[i] = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
        if (bitCount == 32) {
          alpha[i] = p[3];
          fAlpha = fAlpha || p[3] != 0;
        }
      }
    }
  }
  // A 32-bit image without any alpha is drawn by its mask.
  if (fAlpha) img.alpha = std::move(alpha);
  *pOut = std::move(img);
  return true;
}

}  // namespace wpl::icon
