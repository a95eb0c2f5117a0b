// A fixed-pitch font rendered once into a cache of 256 cells, one for each
// Windows-1252 byte, so that drawing a character is a copy of its cell.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "wpl/surface.h"

namespace wpl::gdi {

class GlyphFont {
 public:
  // The cell height every font is sized to: the largest size whose cell is
  // no taller, or the smallest size there is.
  static constexpr int kCellHeight = 16;

  // Opens a font file; null with the reason in `why` when it cannot serve as
  // the system font.
  static std::unique_ptr<GlyphFont> Open(const std::string& path,
                                         std::string& why);

  const FontMetrics& Metrics() const { return metrics_; }
  const std::string& Family() const { return family_; }
  const std::string& Path() const { return path_; }
  // cxCell * cyCell coverage values (0 paper .. 255 ink) of a byte's cell.
  const uint8_t* Cell(unsigned char c) const {
    return coverage_.data() + static_cast<size_t>(c) * cellSize_;
  }

  // How a run is drawn: ink, and the rest of each cell in paper unless the
  // background shows through.  `twoTone` makes partial coverage all ink or
  // all paper, for monochrome bitmaps.
  struct Colors {
    uint32_t ink;
    uint32_t paper;
    bool opaque;
    bool twoTone;
  };

  // Draws n bytes with the top left of the first cell at (x, y).  Only
  // rcClip changes.
  void Draw(Surface& s, int x, int y, const char* text, int n,
            const Colors& colors, const RECT& rcClip) const;
  // The same with the paper as an optional background.
  void Draw(Surface& s, int x, int y, const char* text, int n, uint32_t ink,
            std::optional<uint32_t> background, const RECT& rcClip,
            bool twoTone) const {
    Draw(s, x, y, text, n,
         Colors{ink, background.value_or(0), background.has_value(), twoTone},
         rcClip);
  }
  // One character whose cell shows in full, in a font eight pixels wide in
  // two tones: the short way for nearly every character of running text.
  // False, with nothing drawn, for any other; Draw takes every case.
  bool DrawCell(Surface& s, int x, int y, unsigned char c, const Colors& colors,
                const RECT& rcClip) const;

 private:
  GlyphFont() = default;

  FontMetrics metrics_{};
  std::string family_;
  std::string path_;
  size_t cellSize_ = 0;
  bool binary_ = true;  // every coverage value is 0 or 255
  std::vector<uint8_t> coverage_;
  // Each cell's rows as bits, set where the cell is ink (coverage from half
  // on), the first pixel in the top bit: `chunks_` bytes a row.  Cells in two
  // tones draw from them; the bits of 256 cells stay in the nearest cache.
  int chunks_ = 0;
  std::vector<uint8_t> inkBits_;
  std::array<bool, 256> blank_{};  // cells without any coverage
};

}  // namespace wpl::gdi
