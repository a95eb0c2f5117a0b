#include "gdi/glyph_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>

#include "charset/cp1252.h"

namespace wpl::gdi {

namespace {

struct LibraryCloser {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr =
    std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

int Pixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// Picks the size whose line height is the largest not above the target, or
// the smallest when every size is taller.  Leaves the face at that size.
bool SelectSize(FT_Face face) {
  const bool scalable = FT_IS_SCALABLE(face);
  const int count = scalable ? 48 : face->num_fixed_sizes;
  const int first = scalable ? 6 : 0;
  int best = -1, bestHeight = 0;
  for (int i = first; i < count; ++i) {
    const FT_Error err =
        scalable ? FT_Set_Pixel_Sizes(face, 0, i) : FT_Select_Size(face, i);
    if (err) continue;
    const int h = Pixels(face->size->metrics.height);
    if (h <= 0) continue;
    const bool fits = h <= GlyphFont::kCellHeight;
    const bool bestFits = bestHeight <= GlyphFont::kCellHeight;
    if (best < 0 || (fits && (!bestFits || h > bestHeight)) ||
        (!fits && !bestFits && h < bestHeight)) {
      best = i;
      bestHeight = h;
    }
  }
  if (best < 0) return false;
  return !(scalable ? FT_Set_Pixel_Sizes(face, 0, best)
                    : FT_Select_Size(face, best));
}

// The weight class the font states, else bold or regular by its style.
int Weight(FT_Face face) {
  const auto* os2 =
      static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWeightClass) return os2->usWeightClass;
  return (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
}

// Bytes with no printable character draw the font's missing-glyph box.
bool Printable(char32_t cp) { return cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0); }

}  // namespace

std::unique_ptr<GlyphFont> GlyphFont::Open(const std::string& path,
                                           std::string& why) {
  FT_Library rawLib = nullptr;
  if (FT_Init_FreeType(&rawLib)) {
    why = "FreeType did not start";
    return nullptr;
  }
  LibraryPtr lib(rawLib);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(lib.get(), path.c_str(), 0, &rawFace)) {
    why = "not a font file FreeType can read";
    return nullptr;
  }
  FacePtr face(rawFace);
  if (!FT_IS_FIXED_WIDTH(face.get())) {
    why = "not a fixed-pitch font";
    return nullptr;
  }
  if (!SelectSize(face.get())) {
    why = "no usable size";
    return nullptr;
  }

  std::unique_ptr<GlyphFont> font(new GlyphFont);
  FontMetrics& m = font->metrics_;
  const FT_Size_Metrics& sm = face->size->metrics;
  m.cyCell = Pixels(sm.height);
  m.ascent = std::clamp(Pixels(sm.ascender), 1, m.cyCell);
  m.descent = m.cyCell - m.ascent;
  m.cxCell = FT_Load_Char(face.get(), ' ', FT_LOAD_DEFAULT)
                 ? Pixels(sm.max_advance)
                 : Pixels(face->glyph->advance.x);
  if (m.cxCell <= 0) {
    why = "no usable size";
    return nullptr;
  }
  m.internalLeading = std::max(0, m.cyCell - static_cast<int>(sm.y_ppem));
  m.weight = Weight(face.get());
  font->family_ = face->family_name ? face->family_name : "";
  font->path_ = path;

  const int cx = m.cxCell, cy = m.cyCell;
  font->cellSize_ = static_cast<size_t>(cx) * cy;
  font->coverage_.assign(font->cellSize_ * 256, 0);
  for (int c = 0; c < 256; ++c) {
    const char32_t cp = UnicodeFromAnsi(static_cast<unsigned char>(c));
    const FT_UInt index = Printable(cp) ? FT_Get_Char_Index(face.get(), cp) : 0;
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO &&
        bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
      continue;
    }
    const int maxGray = std::max(1, static_cast<int>(bm.num_grays) - 1);
    uint8_t* cell = font->coverage_.data() + font->cellSize_ * c;
    for (unsigned row = 0; row < bm.rows; ++row) {
      const int y = m.ascent - g->bitmap_top + static_cast<int>(row);
      if (y < 0 || y >= cy) continue;  // ink outside the cell is cut off
      const unsigned char* src = bm.buffer + row * bm.pitch;
      for (unsigned col = 0; col < bm.width; ++col) {
        const int x = g->bitmap_left + static_cast<int>(col);
        if (x < 0 || x >= cx) continue;
        int v;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
          v = (src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0;
        } else {
          v = src[col] * 255 / maxGray;
        }
        cell[y * cx + x] = static_cast<uint8_t>(v);
        if (v != 0 && v != 255) font->binary_ = false;
      }
    }
  }
  font->chunks_ = (cx + 7) / 8;
  font->inkBits_.assign(static_cast<size_t>(256) * cy * font->chunks_, 0);
  for (int c = 0; c < 256; ++c) {
    const uint8_t* cell = font->Cell(static_cast<unsigned char>(c));
    uint8_t* bits =
        font->inkBits_.data() + static_cast<size_t>(c) * cy * font->chunks_;
    for (int y = 0; y < cy; ++y) {
      for (int x = 0; x < cx; ++x) {
        if (cell[y * cx + x] >= 128) {
          bits[y * font->chunks_ + x / 8] |= 0x80 >> (x % 8);
        }
      }
    }
    font->blank_[c] = std::all_of(cell, cell + font->cellSize_,
                                  [](uint8_t v) { return v == 0; });
  }
  return font;
}

namespace {

// The drawing loops are inlined into Draw and DrawCell, so they are compiled
// for each processor those are compiled for.
#define WPL_INLINE [[gnu::always_inline]] inline

WPL_INLINE uint32_t Blend(uint32_t paper, uint32_t ink, uint32_t cov) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int p = (paper >> shift) & 0xFF, i = (ink >> shift) & 0xFF;
    out |=
        static_cast<uint32_t>(
            p + ((i - p) * static_cast<int>(cov) + (i > p ? 127 : -127)) / 255)
        << shift;
  }
  return out;
}

// The eight pixel masks of each byte of ink bits, the first pixel in the
// top bit: all ones for ink, zero for paper.
constexpr auto kPixelMasks = [] {
  std::array<std::array<uint32_t, 8>, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int k = 0; k < 8; ++k)
      masks[bits][k] = (bits >> (7 - k)) & 1 ? ~0u : 0u;
  }
  return masks;
}();

// The rows of a whole cell eight pixels wide in two tones, one vector
// operation a row (two where vectors are narrower): ink where the row's bit
// is set, paper (or what was there) elsewhere.
using EightPixelVector = uint32_t __attribute__((vector_size(32)));

template <bool kOpaque>
WPL_INLINE void EightPixelRows(uint32_t* d, int stride, const uint8_t* bits,
                               int rows, uint32_t ink, uint32_t paper) {
  const EightPixelVector vInk = EightPixelVector{} + ink;
  const EightPixelVector vPaper = EightPixelVector{} + paper;
#pragma GCC unroll 16
  for (int row = 0; row < rows; ++row, d += stride) {
    EightPixelVector mask, base = vPaper;
    std::memcpy(&mask, kPixelMasks[bits[row]].data(), sizeof mask);
    if (!kOpaque) std::memcpy(&base, d, sizeof base);
    const EightPixelVector out = base ^ ((vInk ^ base) & mask);
    std::memcpy(d, &out, sizeof out);
  }
}

// Rows of a cell in two tones: pixels [from, from + w) of each, from ink
// bits `chunks` bytes a row.
template <bool kOpaque>
void SolidPixels(uint32_t* d, int stride, const uint8_t* bits, int chunks,
                 int rows, int from, int w, uint32_t ink, uint32_t paper) {
  for (int row = 0; row < rows; ++row, bits += chunks, d += stride) {
    for (int k = 0; k < w; ++k) {
      const int p = from + k;
      const uint32_t mask = kPixelMasks[bits[p >> 3]][p & 7];
      const uint32_t base = kOpaque ? paper : d[k];
      d[k] = base ^ ((ink ^ base) & mask);
    }
  }
}

void BlendPixels(uint32_t* d, int stride, const uint8_t* cov, int cx, int rows,
                 int w, uint32_t ink, uint32_t paper, bool opaque) {
  for (int row = 0; row < rows; ++row, cov += cx, d += stride) {
    for (int k = 0; k < w; ++k) {
      if (opaque) {
        d[k] = Blend(paper, ink, cov[k]);
      } else if (cov[k]) {
        d[k] = Blend(d[k], ink, cov[k]);
      }
    }
  }
}

// What a whole cell of eight pixels in two tones is not: a cell cut by the
// clip, of a wider font, or in anti-aliased ink.  Rare, so kept out of the
// loop over cells.
[[gnu::noinline]] void OtherCell(uint32_t* d, int stride, const uint8_t* bits,
                                 int chunks, const uint8_t* cov, int cx,
                                 int rows, int from, int w,
                                 const GlyphFont::Colors& colors, bool solid) {
  if (!solid) {
    BlendPixels(d, stride, cov + from, cx, rows, w, colors.ink, colors.paper,
                colors.opaque);
  } else if (colors.opaque) {
    SolidPixels<true>(d, stride, bits, chunks, rows, from, w, colors.ink,
                      colors.paper);
  } else {
    SolidPixels<false>(d, stride, bits, chunks, rows, from, w, colors.ink, 0);
  }
}

// The first row filled, the rest copied from it: a copy of a row is as fast
// as a fill, and checked once per row rather than per pixel when the build
// is instrumented, where whole-screen clears otherwise dominate.
WPL_INLINE void FillRows(uint32_t* d, int stride, int rows, int w,
                         uint32_t paper) {
  if (rows <= 0 || w <= 0) return;
  std::fill(d, d + w, paper);
  const uint32_t* const first = d;
  for (int row = 1; row < rows; ++row)
    std::memcpy(d += stride, first, sizeof *d * static_cast<size_t>(w));
}

// A whole cell eight pixels wide in two tones, its rows from `bits` on.
WPL_INLINE void EightPixelCell(uint32_t* d, int stride, const uint8_t* bits,
                               int rows, const GlyphFont::Colors& colors) {
  if (colors.opaque) {
    EightPixelRows<true>(d, stride, bits, rows, colors.ink, colors.paper);
  } else {
    EightPixelRows<false>(d, stride, bits, rows, colors.ink, colors.paper);
  }
}

}  // namespace

// Compiled for wider vectors too where the processor has them, chosen when
// the program loads.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define WPL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define WPL_VECTOR_CLONES
#endif

WPL_VECTOR_CLONES
bool GlyphFont::DrawCell(Surface& s, int x, int y, unsigned char c,
                         const Colors& colors, const RECT& rcClip) const {
  const int cy = metrics_.cyCell;
  if (metrics_.cxCell != 8 || !(binary_ || colors.twoTone) || x < 0 || y < 0 ||
      x > s.cx - 8 || y > s.cy - cy || x < rcClip.left || y < rcClip.top ||
      x + 8 > rcClip.right || y + cy > rcClip.bottom) {
    return false;
  }
  s.AddDamageInside(RECT{x, y, x + 8, y + cy});
  EightPixelCell(s.Row(y) + x, s.cx,
                 inkBits_.data() + static_cast<size_t>(c) * cy * chunks_, cy,
                 colors);
  return true;
}

WPL_VECTOR_CLONES
void GlyphFont::Draw(Surface& s, int x, int y, const char* text, int n,
                     const Colors& colors, const RECT& rcClip) const {
  if (n <= 0 || !text) return;
  const int cx = metrics_.cxCell, cy = metrics_.cyCell;
  const bool solid = binary_ || colors.twoTone;
  const bool eightWide = solid && cx == 8;
  // The run's far ends may lie past what an int holds.
  const long long right =
      static_cast<long long>(x) + static_cast<long long>(n) * metrics_.cxCell;
  const long long bottom = static_cast<long long>(y) + metrics_.cyCell;
  const RECT r{std::max(std::max(rcClip.left, 0), x),
               std::max(std::max(rcClip.top, 0), y),
               static_cast<int>(
                   std::min<long long>(std::min(rcClip.right, s.cx), right)),
               static_cast<int>(
                   std::min<long long>(std::min(rcClip.bottom, s.cy), bottom))};
  if (RectEmpty(r)) return;
  s.AddDamageInside(r);
  // Cells cut by the clip need a division to find; whole runs do not.
  const int first = r.left == x ? 0 : (r.left - x) / cx;
  const int last = r.right == right ? n - 1 : (r.right - 1 - x) / cx;
  const int rows = r.bottom - r.top;
  const int rowInCell = r.top - y;
  const int stride = s.cx;
  uint32_t* const top = s.Row(r.top);
  for (int i = first; i <= last;) {
    const int x0 = x + i * cx;
    const int l = std::max(x0, static_cast<int>(r.left));
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t* const d = top + l;
    if (blank_[c]) {
      // A run of cells without ink is paper, or nothing at all.
      int j = i + 1;
      while (j <= last && blank_[static_cast<unsigned char>(text[j])]) ++j;
      const int w = std::min(x + j * cx, static_cast<int>(r.right)) - l;
      if (colors.opaque) FillRows(d, stride, rows, w, colors.paper);
      i = j;
      continue;
    }
    const int w = std::min(x0 + cx, static_cast<int>(r.right)) - l;
    const uint8_t* bits =
        inkBits_.data() + (static_cast<size_t>(c) * cy + rowInCell) * chunks_;
    if (eightWide && w == 8) {
      EightPixelCell(d, stride, bits, rows, colors);
    } else {
      OtherCell(d, stride, bits, chunks_, Cell(c) + rowInCell * cx, cx, rows,
                l - x0, w, colors, solid);
    }
    ++i;
  }
}

}  // namespace wpl::gdi
