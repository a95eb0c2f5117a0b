#include "gdi/glyph_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

#include "gdi/cp1252.h"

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
  return font;
}

namespace {

inline uint32_t Blend(uint32_t paper, uint32_t ink, uint32_t cov) {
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

// All ones where a cell is ink (coverage from half on), else zero: the
// drawing loops select without branching.
inline uint32_t Mask(uint8_t cov) { return 0u - (cov >> 7); }

// A cell's rows in ink and paper (or what was there), w pixels of each; W
// is w when known at compile time, so the common cell width unrolls.
template <int W, bool kOpaque>
void SolidRows(uint32_t* d, int stride, const uint8_t* cov, int cx, int rows,
               int w, uint32_t ink, uint32_t paper) {
  const int n = W ? W : w;
  for (int row = 0; row < rows; ++row, cov += cx, d += stride) {
    for (int k = 0; k < n; ++k) {
      const uint32_t base = kOpaque ? paper : d[k];
      d[k] = base ^ ((ink ^ base) & Mask(cov[k]));
    }
  }
}

}  // namespace

void GlyphFont::Draw(Surface& s, int x, int y, const char* text, int n,
                     uint32_t ink, std::optional<uint32_t> background,
                     const RECT& rcClip, bool twoTone) const {
  if (n <= 0 || !text) return;
  const int cx = metrics_.cxCell, cy = metrics_.cyCell;
  const long long right =
      static_cast<long long>(x) + static_cast<long long>(n) * cx;
  RECT r{std::max({rcClip.left, 0, x}), std::max({rcClip.top, 0, y}),
         static_cast<int>(std::min<long long>({rcClip.right, s.cx, right})),
         static_cast<int>(std::min<long long>(
             {rcClip.bottom, s.cy, static_cast<long long>(y) + cy}))};
  if (r.left >= r.right || r.top >= r.bottom) return;

  const bool solid = binary_ || twoTone;
  const int first = (r.left - x) / cx, last = (r.right - 1 - x) / cx;
  const int rows = r.bottom - r.top;
  for (int i = first; i <= last; ++i) {
    const int x0 = x + i * cx;
    const int l = std::max(x0, static_cast<int>(r.left));
    const int w = std::min(x0 + cx, static_cast<int>(r.right)) - l;
    const uint8_t* cov =
        Cell(static_cast<unsigned char>(text[i])) + (r.top - y) * cx + (l - x0);
    uint32_t* d = s.Row(r.top) + l;
    if (solid) {
      const uint32_t paper = background.value_or(0);
      if (w == 8) {
        background ? SolidRows<8, true>(d, s.cx, cov, cx, rows, w, ink, paper)
                   : SolidRows<8, false>(d, s.cx, cov, cx, rows, w, ink, paper);
      } else {
        background ? SolidRows<0, true>(d, s.cx, cov, cx, rows, w, ink, paper)
                   : SolidRows<0, false>(d, s.cx, cov, cx, rows, w, ink, paper);
      }
    } else if (background) {
      const uint32_t paper = *background;
      for (int row = 0; row < rows; ++row, cov += cx, d += s.cx) {
        for (int k = 0; k < w; ++k) d[k] = Blend(paper, ink, cov[k]);
      }
    } else {
      for (int row = 0; row < rows; ++row, cov += cx, d += s.cx) {
        for (int k = 0; k < w; ++k) {
          if (cov[k]) d[k] = Blend(d[k], ink, cov[k]);
        }
      }
    }
  }
  s.AddDamage(r);
}

}  // namespace wpl::gdi
