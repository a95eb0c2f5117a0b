// Icon pictures: the pixels of an icon and how each one meets the screen,
// and the reading of icons from the resources (a group of images, each a
// device-independent bitmap with its mask).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "windows.h"

namespace wpl::icon {

// Each pixel is drawn as an icon's two masks say: where the mask bit is 0
// the colour replaces the screen, where it is 1 the colour is XORed into it
// (black leaves the screen as it is, white inverts it).  Images with an
// alpha channel blend their colour by alpha instead.
struct IconImage {
  int cx = 0;
  int cy = 0;
  std::vector<uint32_t> colors;  // 0x00RRGGBB, row-major from the top
  std::vector<uint8_t> mask;     // 1 where the screen shows through
  std::vector<uint8_t> alpha;    // empty, or 0..255 per pixel
};

// The picture behind an icon handle of LoadIcon; nullptr for a handle that
// is no icon.
const IconImage* LoadedIconImage(HICON hIcon);

// The entry of a group (RT_GROUP_ICON data) closest to cx x cy, with the
// most colours among equals: its RT_ICON ordinal.
std::optional<WORD> ChooseGroupEntry(std::span<const uint8_t> group, int cx,
                                     int cy, std::string* pError);

// Reads one RT_ICON image: a BITMAPINFOHEADER of 1, 4, 8, 24 or 32 bits per
// pixel (uncompressed), its palette, the colour rows and the mask rows.
// Refuses, with the reason, anything else and anything that does not fit.
bool DecodeIconImage(std::span<const uint8_t> data, IconImage* pOut,
                     std::string* pError);

}  // namespace wpl::icon
