// Drawing calls decoded from the input, made twice: on real surfaces
// through the GDI, and on the plain model of reference.h.  Every return
// value must agree as the call returns; after every read (GetPixel,
// GetBitmapBits, an explicit check) and at the end every pixel of every
// surface must agree, and every pixel the model changed must lie in the
// surface's damage.  Any faster way of drawing is held to the result of the
// obvious one.
//
// The input starts with the scene: the window surface's size and stripes,
// two window DCs on it (origin and clip each), two brushes, two pens and
// four bitmaps (colour and monochrome, made by each way there is), two
// memory DCs, and the objects each DC starts with.  The rest is calls: a
// byte for the DC, one for the call, then its arguments; the input running
// out reads as zeros.
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "compare.h"
#include "fuzz/finding.h"
#include "gdi/system_font.h"
#include "reference.h"
#include "wpl/surface.h"
#include "wpl/surface_dc.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  // Reading past the end does not move at_, so Done stays true once the input is used up.
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Mostly near the surfaces; a few values far out, as 16-bit code can pass.
  int Coord() {
    static constexpr int kFar[] = {-32768, 32767, -30000, 30000,
                                   -1000,  1000,  -129,   200};
    const uint8_t b = Byte();
    // Bytes below 0xF8 give -64 to 183; the last eight pick from kFar, so 0xF9 gives 32767.
    return b >= 0xF8 ? kFar[b - 0xF8] : b - 64;
  }
  COLORREF Color() {
    const uint8_t r = Byte(), g = Byte(), b = Byte();
    return RGB(r, g, b);
  }
  RECT Rect() {
    // Separate declarators fix the order in which the bytes are read. The edges are not sorted, so
    // right may lie left of left and the rectangle may be empty or inverted.
    const int l = Coord(), t = Coord(), r = Coord(), b = Coord();
    return RECT{l, t, r, b};
  }
  std::string Text() {
    std::string s(Byte() % 20, '\0');
    for (char& c : s) c = static_cast<char>(Byte());
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A xorshift step. A state of zero would stay zero for ever, so the seed must not be zero.
uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

enum class Kind { Brush, Pen, Font, Bitmap };

// The model's record of one GDI object. Its index in objs_ is its identity; brush, pen and canvas
// matter only for an object of the matching kind.
struct Obj {
  HGDIOBJ h;
  Kind kind;
  bool stock;
  bool gone;  // deleted, or never made
  reference::Brush brush{};
  reference::Pen pen{};
  int canvas = -1;
};

struct State {
  COLORREF text = 0x000000;
  COLORREF bk = 0xFFFFFF;
  int bkMode = OPAQUE;
  // Indices into objs_, not handles. The initialiser covers bitmap alone, so Build sets the other
  // three before a state is used; a window DC keeps -1.
  int brush, pen, font, bitmap = -1;
  POINT pos{0, 0};
  RECT clip;
};

// A real DC's handle beside the state the model expects it to have. The saved states are a stack
// with the oldest first, so SaveDC's level n is saved[n - 1].
struct ModelDc {
  HDC h;
  bool memory;
  POINT origin;
  State st;
  std::vector<State> saved;
};

// What lasts from one input to the next: the window surface and the stock
// objects' handles.
wpl::Surface* pWindow;
wpl::Surface* pStockBitmap;
HGDIOBJ hDefaultBitmap;

constexpr int kStockBrushes[] = {WHITE_BRUSH,  LTGRAY_BRUSH, GRAY_BRUSH,
                                 DKGRAY_BRUSH, BLACK_BRUSH,  NULL_BRUSH};
// Runs parallel to kStockBrushes. The last entry goes with NULL_BRUSH, which Build also flags as
// null.
constexpr COLORREF kStockBrushColors[] = {
    RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
    RGB(64, 64, 64),    RGB(0, 0, 0),       0};
constexpr int kStockFonts[] = {OEM_FIXED_FONT,      ANSI_FIXED_FONT,
                               ANSI_VAR_FONT,       SYSTEM_FONT,
                               DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT};
constexpr DWORD kRops[] = {SRCCOPY,    SRCPAINT,   SRCAND,     SRCINVERT,
                           PATCOPY,    PATINVERT,  DSTINVERT,  BLACKNESS,
                           WHITENESS,  0x00440328, 0x00330008, 0x001100A6,
                           0x00C000CA, 0x00BB0226, 0x00FB0A09, 0x00AA0029};
// The last style, 3, is one that CreatePen must refuse.
constexpr int kPenStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_NULL, 3};
// DrawText's flags are masked with these, so no other bit of the input reaches either side.
constexpr WORD kDrawTextFlags = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM |
                                DT_WORDBREAK | DT_SINGLELINE | DT_EXPANDTABS |
                                DT_NOCLIP | DT_CALCRECT | DT_NOPREFIX;

// Keeps the real objects and the model in step. canvases_ and real_ share one index, where 0 is
// the window and 1 the default bitmap; in dcs_ the first two are window DCs and the last two
// memory DCs. Build comes first, then the steps, the final check and TearDown.
class Scene {
 public:
  explicit Scene(Input& in) : in_(in) {}
  void Build();
  void Step(size_t iOp);
  void CheckAll(const char* when);
  void TearDown();

 private:
  // Made anew for each model call, because selections, clip and colours change between calls. It
  // points into canvases_, so it must not be kept across AddCanvas.
  reference::Dc View(const ModelDc& dc) {
    const State& st = dc.st;
    const Obj& brush = objs_[st.brush];
    return reference::Dc{&canvases_[CanvasOf(dc)],
                         dc.origin,
                         st.clip,
                         st.text,
                         st.bk,
                         st.bkMode,
                         brush.brush,
                         objs_[st.pen].pen};
  }
  // Both window DCs draw on canvas 0, while a memory DC's canvas follows the bitmap selected into
  // it.
  int CanvasOf(const ModelDc& dc) const {
    return dc.memory ? objs_[dc.st.bitmap].canvas : 0;
  }
  int AddObj(HGDIOBJ h, Kind kind, bool stock) {
    // A null handle counts as gone from the start, so later calls that pick it are expected to
    // fail.
    objs_.push_back(Obj{h, kind, stock, h == 0});
    return static_cast<int>(objs_.size()) - 1;
  }
  int AddCanvas(reference::Canvas c, const wpl::Surface* real) {
    canvases_.push_back(std::move(c));
    real_.push_back(real);
    return static_cast<int>(canvases_.size()) - 1;
  }
  ModelDc& PickDc() { return dcs_[in_.Byte() % dcs_.size()]; }
  int PickObj() { return in_.Byte() % objs_.size(); }
  // The DC whose current or saved state holds object i, or -1.
  int Holder(int i) const;
  void Expect(bool ok, size_t iOp, const char* call);
  void MakeBitmap(int how);
  void Select(ModelDc& dc, int i, size_t iOp);

  Input& in_;
  std::vector<reference::Canvas> canvases_;
  std::vector<const wpl::Surface*> real_;  // null once the bitmap is deleted
  // Entries are never removed. Indices stay valid, and deleted handles can still be picked to see
  // that calls refuse them.
  std::vector<Obj> objs_;
  std::vector<ModelDc> dcs_;
  int defaultBitmap_ = -1;
  std::vector<int> bitmaps_;  // the default one first
  int whiteBrush_ = -1, blackPen_ = -1, systemFont_ = -1;
};

void Scene::Expect(bool ok, size_t iOp, const char* call) {
  if (!ok) Finding("call %zu (%s) returned what the model does not", iOp, call);
}

// Saved states count as well, because RestoreDC can bring their objects back into use.
int Scene::Holder(int i) const {
  auto holds = [i](const State& st) {
    return st.brush == i || st.pen == i || st.font == i || st.bitmap == i;
  };
  for (size_t d = 0; d < dcs_.size(); ++d) {
    if (holds(dcs_[d].st)) return static_cast<int>(d);
    for (const State& st : dcs_[d].saved)
      if (holds(st)) return static_cast<int>(d);
  }
  return -1;
}

void Scene::MakeBitmap(int how) {
  // Each side is 0 to 20, and even an empty bitmap must yield a handle.
  const int cx = in_.Byte() % 21, cy = in_.Byte() % 21;
  // Setting the low bit keeps the seed from being zero, on which NextRandom would stick.
  uint32_t seed = in_.Byte() * 2654435761u | 1;
  const bool mono = how == 2 || how == 3;
  // Room for four bytes a pixel whatever the format, plus 64, so an empty bitmap still has a
  // buffer to point at. A 5 x 3 bitmap gets 60 + 64 = 124 bytes.
  std::vector<uint8_t> bits(static_cast<size_t>(cx * 4) * cy + 64);
  for (uint8_t& b : bits) b = static_cast<uint8_t>(NextRandom(seed));
  HBITMAP h;
  switch (how) {
    case 0:
      h = CreateCompatibleBitmap(dcs_[0].h, cx, cy);
      break;
    case 1:
      h = CreateBitmap(cx, cy, 1, 32, bits.data());
      break;
    case 2:
      h = CreateBitmap(cx, cy, 1, 1, bits.data());
      break;
    default:  // monochrome: the memory DC still has its default bitmap
      h = CreateCompatibleBitmap(dcs_[2].h, cx, cy);
      break;
  }
  if (!h) Finding("bitmap %d x %d not made", cx, cy);
  // The other two ways take no bits, so the model is given none either.
  const bool withBits = how == 1 || how == 2;
  const int i = AddObj(h, Kind::Bitmap, false);
  bitmaps_.push_back(i);
  objs_[i].canvas = AddCanvas(
      reference::BitmapFromBits(cx, cy, mono, withBits ? bits.data() : nullptr),
      wpl::gdi::BitmapSurface(h));
}

// The order matters. The window's canvas must come first, the stock objects must exist before the
// DCs whose starting state names them, and the DCs before the bitmaps made compatible with them.
// Selecting comes last, when every object can be picked.
void Scene::Build() {
  const int cx = 8 + in_.Byte() % 33, cy = 8 + in_.Byte() % 25;
  // The surface outlives the input, so it is given a new size and every pixel is written again
  // below.
  pWindow->Resize(cx, cy, 0);
  reference::Canvas window(cx, cy, false);
  // Stripes of four colours from the input, so that misplaced drawing shows.
  uint32_t palette[4];
  for (uint32_t& c : palette) c = reference::PixelOf(in_.Color());
  const uint8_t every = 2 + in_.Byte() % 5;
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      // A column on the stripe adds 1 and a row on the stripe adds 2, so pixel (0,0) takes
      // palette[3] and an ordinary one palette[0].
      const uint32_t v = palette[(x % every == 0) + 2 * (y % 3 == 0)];
      pWindow->Row(y)[x] = v;
      window.px[static_cast<size_t>(y) * cx + x] = v;
    }
  }
  // Damage from setting up is dropped here, or it could hide a drawing call that fails to record
  // its own.
  pWindow->TakeDamage();
  AddCanvas(std::move(window), pWindow);
  reference::Canvas stock(1, 1, true);
  // Earlier inputs may have drawn on this pixel, so the model starts from its present value.
  stock.px[0] = pStockBitmap->At(0, 0);
  const int stockCanvas = AddCanvas(std::move(stock), pStockBitmap);

  for (size_t k = 0; k < std::size(kStockBrushes); ++k) {
    const int i = AddObj(GetStockObject(kStockBrushes[k]), Kind::Brush, true);
    objs_[i].brush = {kStockBrushColors[k], kStockBrushes[k] == NULL_BRUSH};
    if (kStockBrushes[k] == WHITE_BRUSH) whiteBrush_ = i;
  }
  for (int pen : {WHITE_PEN, BLACK_PEN, NULL_PEN}) {
    const int i = AddObj(GetStockObject(pen), Kind::Pen, true);
    objs_[i].pen = pen == NULL_PEN ? reference::Pen{PS_NULL, 1, 0}
                   : pen == WHITE_PEN
                       ? reference::Pen{PS_SOLID, 1, RGB(255, 255, 255)}
                       : reference::Pen{PS_SOLID, 1, 0};
    if (pen == BLACK_PEN) blackPen_ = i;
  }
  for (int font : kStockFonts) {
    const int i = AddObj(GetStockObject(font), Kind::Font, true);
    if (font == SYSTEM_FONT) systemFont_ = i;
  }
  defaultBitmap_ = AddObj(hDefaultBitmap, Kind::Bitmap, true);
  objs_[defaultBitmap_].canvas = stockCanvas;
  bitmaps_.push_back(defaultBitmap_);

  State start;
  start.brush = whiteBrush_;
  start.pen = blackPen_;
  start.font = systemFont_;
  for (int k = 0; k < 2; ++k) {
    // Each part of the origin runs from -8 to 15, so drawing can start outside the surface.
    const POINT origin{in_.Byte() % 24 - 8, in_.Byte() % 24 - 8};
    const RECT clip = in_.Rect();
    const HDC h = wpl::gdi::CreateSurfaceDC(pWindow, origin, clip);
    if (!h) Finding("no window DC");
    ModelDc dc{h, false, origin, start, {}};
    dc.st.clip = clip;
    dcs_.push_back(dc);
  }
  for (int k = 0; k < 2; ++k) {
    // One memory DC is made from no DC and the other from a window DC; both must start with the
    // monochrome default bitmap.
    const HDC h = CreateCompatibleDC(k ? dcs_[0].h : 0);
    if (!h) Finding("no memory DC");
    ModelDc dc{h, true, POINT{0, 0}, start, {}};
    dc.st.bitmap = defaultBitmap_;
    // The clip of a memory DC is its bitmap's area, and the default bitmap is one pixel.
    dc.st.clip = RECT{0, 0, 1, 1};
    dcs_.push_back(dc);
  }

  for (int k = 0; k < 2; ++k) {
    const COLORREF cr = in_.Color();
    const int i = AddObj(CreateSolidBrush(cr), Kind::Brush, false);
    objs_[i].brush = {cr, false};
  }
  for (int k = 0; k < 2; ++k) {
    const int style = kPenStyles[in_.Byte() % std::size(kPenStyles)];
    const int width = in_.Byte() % 6;
    const COLORREF cr = in_.Color();
    const HPEN h = CreatePen(style, width, cr);
    const bool valid = style != 3;
    // Comparing the negations turns the handle into a truth value: a handle for style 3 is a
    // finding, and so is none for a valid style.
    if (!h != !valid) Finding("CreatePen(%d) returned %u", style, unsigned{h});
    const int i = AddObj(h, Kind::Pen, false);
    // Styled lines are one pixel wide.
    const int drawn =
        style == PS_DASH || style == PS_DOT ? 1 : std::max(width, 1);
    // Width 0 draws as 1, and a dashed pen asked for at width 5 is also held to 1.
    objs_[i].pen = {style, drawn, cr};
  }
  for (int how = 0; how < 4; ++how) MakeBitmap(how);
  // Each DC starts with objects of the input's choice, and the memory DCs
  // with one of the bitmaps or the default one.
  for (ModelDc& dc : dcs_) {
    // Any object may come up, even the refused pen or a bitmap for a window DC; Select then
    // expects a refusal.
    for (int k = 0; k < 2; ++k) Select(dc, PickObj(), 0);
    if (dc.memory) Select(dc, bitmaps_[in_.Byte() % bitmaps_.size()], 0);
  }
}

void Scene::CheckAll(const char* when) {
  for (size_t c = 0; c < canvases_.size(); ++c) {
    // A deleted bitmap has no surface left to compare.
    if (real_[c]) {
      ComparePixels(canvases_[c], *real_[c], static_cast<int>(c), when);
    }
  }
}

// Makes the real call, then works out what it should have returned: the object of that kind
// selected before, or 0 for a refusal, which leaves the model's state as it was. The model changes
// only when it expects success, so a real call that wrongly succeeds shows at once in the returned
// handle.
void Scene::Select(ModelDc& dc, int i, size_t iOp) {
  Obj& o = objs_[i];
  const HGDIOBJ got = SelectObject(dc.h, o.h);
  HGDIOBJ want = 0;
  State& st = dc.st;
  if (!o.gone) {
    switch (o.kind) {
      case Kind::Brush:
        want = objs_[st.brush].h;
        st.brush = i;
        break;
      case Kind::Pen:
        want = objs_[st.pen].h;
        st.pen = i;
        break;
      case Kind::Font:
        want = objs_[st.font].h;
        st.font = i;
        break;
      case Kind::Bitmap: {
        // A bitmap this DC already holds, even only in a saved state, may be selected again, so
        // the holder is compared with the DC itself. Holder must be asked before st.bitmap
        // changes.
        const int holder = Holder(i);
        // One memory DC at a time holds a bitmap; the default one is shared.
        if (!dc.memory || (!o.stock && holder >= 0 && &dcs_[holder] != &dc)) {
          break;
        }
        want = objs_[st.bitmap].h;
        st.bitmap = i;
        const reference::Canvas& c = canvases_[o.canvas];
        // Selecting a bitmap resets the clip to the whole of it, whatever its size was before.
        st.clip = RECT{0, 0, c.cx, c.cy};
        break;
      }
    }
  }
  Expect(got == want, iOp, "SelectObject");
}

// Runs one call on both sides. Arguments are read in a fixed order, the return values are compared
// at once, and the model's state moves on only as the real DC's should. Pixels are compared only
// by the calls that run CheckAll, so a drawing error may be reported some steps after the call
// that made it.
void Scene::Step(size_t iOp) {
  enum Op {
    kTextColor,
    kBkColor,
    kBkMode,
    kSelect,
    kFillRect,
    kFrameRect,
    kInvertRect,
    kPatBlt,
    kBitBlt,
    kMoveTo,
    kLineTo,
    kRectangle,
    kSetPixel,
    kGetPixel,
    kTextOut,
    kTextOutCell,
    kDrawText,
    kSaveDC,
    kRestoreDC,
    kSetClip,
    kDeleteObject,
    kBitmapBits,
    kCheck,
    kQuery,
    kOps
  };
  // dcs_ does not grow after Build, so this reference and the second one in kBitBlt stay valid.
  ModelDc& dc = PickDc();
  State& st = dc.st;
  const int op = in_.Byte() % kOps;
  switch (op) {
    case kTextColor: {
      const COLORREF cr = in_.Color();
      Expect(SetTextColor(dc.h, cr) == st.text, iOp, "SetTextColor");
      st.text = cr;
      break;
    }
    case kBkColor: {
      const COLORREF cr = in_.Color();
      Expect(SetBkColor(dc.h, cr) == st.bk, iOp, "SetBkColor");
      st.bk = cr;
      break;
    }
    case kBkMode: {
      static constexpr int kModes[] = {OPAQUE, TRANSPARENT, 0, 3};
      const int mode = kModes[in_.Byte() % 4];
      const bool valid = mode == OPAQUE || mode == TRANSPARENT;
      // An unknown mode must return 0 and leave the mode as it was.
      Expect(SetBkMode(dc.h, mode) == (valid ? st.bkMode : 0), iOp,
             "SetBkMode");
      if (valid) st.bkMode = mode;
      break;
    }
    case kSelect:
      Select(dc, PickObj(), iOp);
      break;
    case kFillRect:
    case kFrameRect: {
      const RECT rc = in_.Rect();
      const Obj& o = objs_[PickObj()];
      // Any object may be passed as the brush; one that is not a live brush must give 0 and draw
      // nothing.
      const bool brush = o.kind == Kind::Brush && !o.gone;
      const bool fill = op == kFillRect;
      const int got = fill ? FillRect(dc.h, &rc, (HBRUSH)o.h)
                           : FrameRect(dc.h, &rc, (HBRUSH)o.h);
      Expect(got == (brush ? 1 : 0), iOp, fill ? "FillRect" : "FrameRect");
      if (brush && fill) reference::FillRect(View(dc), rc, o.brush);
      if (brush && !fill) reference::FrameRect(View(dc), rc, o.brush);
      break;
    }
    case kInvertRect: {
      const RECT rc = in_.Rect();
      InvertRect(dc.h, &rc);
      reference::InvertRect(View(dc), rc);
      break;
    }
    case kPatBlt: {
      const RECT rc = in_.Rect();
      const uint8_t r = in_.Byte();
      // Half the bytes pick from the table: 0x12 is 18, entry 2, SRCAND. The others take one more
      // byte as the raster operation's index with a zero low word, so 0x5A gives 0x005A0000.
      const DWORD rop =
          r < 0x80 ? kRops[r % std::size(kRops)] : DWORD(in_.Byte()) << 16;
      // The last two numbers of the rectangle serve as width and height here, not as edges, and
      // may be negative.
      const BOOL want = reference::PatBlt(View(dc), rc.left, rc.top, rc.right,
                                          rc.bottom, rop);
      Expect(PatBlt(dc.h, rc.left, rc.top, rc.right, rc.bottom, rop) == want,
             iOp, "PatBlt");
      break;
    }
    case kBitBlt: {
      const RECT rc = in_.Rect();
      // The source may be the same DC or another one on the same canvas, so overlapping copies
      // occur.
      ModelDc& src = PickDc();
      const int xSrc = in_.Coord(), ySrc = in_.Coord();
      const uint8_t r = in_.Byte();
      const DWORD rop =
          r < 0x80 ? kRops[r % std::size(kRops)] : DWORD(in_.Byte()) << 16;
      const BOOL got = BitBlt(dc.h, rc.left, rc.top, rc.right, rc.bottom, src.h,
                              xSrc, ySrc, rop);
      const BOOL want =
          reference::BitBlt(View(dc), rc.left, rc.top, rc.right, rc.bottom,
                            View(src), xSrc, ySrc, rop);
      Expect(got == want, iOp, "BitBlt");
      break;
    }
    case kMoveTo: {
      const int x = in_.Coord(), y = in_.Coord();
      // The old position comes back packed, x in the low word and y in the high one: (-1, 2) gives
      // 0x0002FFFF.
      Expect(MoveTo(dc.h, x, y) ==
                 static_cast<DWORD>(MAKELONG(st.pos.x, st.pos.y)),
             iOp, "MoveTo");
      st.pos = POINT{x, y};
      break;
    }
    case kLineTo: {
      const POINT to{in_.Coord(), in_.Coord()};
      Expect(LineTo(dc.h, to.x, to.y) == TRUE, iOp, "LineTo");
      // The line starts at the old position, so the model must draw before st.pos moves.
      reference::LineTo(View(dc), st.pos, to);
      st.pos = to;
      break;
    }
    case kRectangle: {
      const RECT rc = in_.Rect();
      Expect(Rectangle(dc.h, rc.left, rc.top, rc.right, rc.bottom) == TRUE, iOp,
             "Rectangle");
      reference::Rectangle(View(dc), rc.left, rc.top, rc.right, rc.bottom);
      break;
    }
    case kSetPixel: {
      const int x = in_.Coord(), y = in_.Coord();
      const COLORREF cr = in_.Color();
      const DWORD got = SetPixel(dc.h, x, y, cr);
      // The model draws its pixel inside this argument, so the comparison is also what keeps its
      // canvas in step.
      Expect(got == reference::SetPixel(View(dc), x, y, cr), iOp, "SetPixel");
      break;
    }
    case kGetPixel: {
      const int x = in_.Coord(), y = in_.Coord();
      Expect(GetPixel(dc.h, x, y) == reference::GetPixel(View(dc), x, y), iOp,
             "GetPixel");
      CheckAll("after GetPixel");
      break;
    }
    case kTextOut:
    case kTextOutCell: {
      // The terminal's way as well: one character on a cell of a grid,
      // the grid at most a few pixels off the DC's origin.
      const wpl::gdi::FontMetrics& m = wpl::gdi::SystemFontMetrics();
      const bool cell = op == kTextOutCell;
      const uint8_t col = cell ? in_.Byte() : 0, row = cell ? in_.Byte() : 0;
      // The low bits choose the cell and the top three a shift of -4 to 3 pixels. With col 0xA3,
      // 163 % 8 is 3 and 163 >> 5 is 5, so x is three cells plus 1.
      const int x = cell ? col % 8 * m.cxCell + (col >> 5) - 4 : in_.Coord();
      const int y = cell ? row % 4 * m.cyCell + (row >> 5) - 4 : in_.Coord();
      const std::string text =
          cell ? std::string(1, static_cast<char>(in_.Byte())) : in_.Text();
      Expect(TextOut(dc.h, x, y, text.data(), static_cast<int>(text.size())) ==
                 TRUE,
             iOp, "TextOut");
      reference::TextOut(View(dc), x, y, text);
      break;
    }
    case kDrawText: {
      const std::string text = in_.Text();
      RECT got = in_.Rect();
      // Each side gets its own copy, since DT_CALCRECT writes the measured size back into the
      // rectangle.
      RECT want = got;
      const WORD format = (in_.Byte() | in_.Byte() << 8) & kDrawTextFlags;
      const int n = DrawText(dc.h, text.data(), static_cast<int>(text.size()),
                             &got, format);
      // The left side of && runs first, so the rectangles are compared only after the model has
      // had its turn at want.
      Expect(n == reference::DrawText(View(dc), text, want, format) &&
                 EqualRect(&got, &want),
             iOp, "DrawText");
      break;
    }
    case kSaveDC:
      // Pushed before the call, so that the stack's size is the level SaveDC must return: 1 for
      // the first save.
      dc.saved.push_back(st);
      Expect(SaveDC(dc.h) == static_cast<int>(dc.saved.size()), iOp, "SaveDC");
      break;
    case kRestoreDC: {
      const int level = in_.Byte() % 9 - 4;
      const int count = static_cast<int>(dc.saved.size());
      // The level runs from -4 to 4, and a negative one counts back from the newest. With three
      // saved, -1 gives 3 and -3 gives 1, while -4 gives 0, which is refused just as level 0 is.
      const int index = level < 0 ? count + 1 + level : level;
      const bool valid = index >= 1 && index <= count;
      Expect(RestoreDC(dc.h, level) == valid, iOp, "RestoreDC");
      if (valid) {
        st = dc.saved[index - 1];
        // Restoring a level drops it and all saved after it: going back to level 2 of 3 leaves
        // one.
        dc.saved.resize(index - 1);
      }
      break;
    }
    case kSetClip: {
      // What painting a part of a window does; a memory DC keeps its clip.
      const RECT rc = in_.Rect();
      wpl::gdi::SetDCClip(dc.h, rc);
      if (!dc.memory) st.clip = rc;
      break;
    }
    case kDeleteObject: {
      Obj& o = objs_[PickObj()];
      const BOOL got = DeleteObject(o.h);
      const int i = static_cast<int>(&o - objs_.data());
      // Deleting a stock object reports success and does nothing. Any other object is refused
      // while a DC holds it, even in a saved state.
      const bool want = !o.gone && (o.stock || Holder(i) < 0);
      Expect(got == want, iOp, "DeleteObject");
      if (want && !o.stock) {
        o.gone = true;
        // The surface goes with its bitmap, so CheckAll must not follow the old pointer.
        if (o.kind == Kind::Bitmap) real_[o.canvas] = nullptr;
      }
      break;
    }
    case kBitmapBits: {
      const Obj& o = objs_[PickObj()];
      // Counts go from -16 to 2024 in steps of 8, so negative, zero and too large requests all
      // occur.
      const long count = in_.Byte() * 8 - 16;
      // One byte more than asked for, all set to 0x5A. If 10 bytes are due, got[10] must still be
      // 0x5A, which shows that nothing was written past them.
      std::vector<char> got(static_cast<size_t>(std::max(count, 0L)) + 1, 0x5A);
      const LONG n = GetBitmapBits((HBITMAP)o.h, count, got.data());
      if (o.kind != Kind::Bitmap || o.gone) {
        Expect(n == 0, iOp, "GetBitmapBits");
        break;
      }
      const std::vector<uint8_t> want =
          reference::BitmapBits(canvases_[o.canvas], count);
      Expect(n == static_cast<LONG>(want.size()) &&
                 std::equal(want.begin(), want.end(),
                            reinterpret_cast<uint8_t*>(got.data())) &&
                 got[want.size()] == 0x5A,
             iOp, "GetBitmapBits");
      CheckAll("after GetBitmapBits");
      break;
    }
    case kCheck:
      CheckAll("at a check");
      break;
    case kQuery:
      Expect(GetTextColor(dc.h) == st.text && GetBkColor(dc.h) == st.bk &&
                 GetBkMode(dc.h) == st.bkMode,
             iOp, "GetTextColor, GetBkColor or GetBkMode");
      break;
  }
}

// The DCs go first, because an object still selected in one cannot be deleted. After that every
// object of the input's own must delete, and the old handles are tried once more to see that they
// are dead.
void Scene::TearDown() {
  for (const ModelDc& dc : dcs_) {
    if (dc.memory) {
      if (!DeleteDC(dc.h)) Finding("DeleteDC failed");
    } else {
      wpl::gdi::FreeSurfaceDC(dc.h);
    }
  }
  for (const Obj& o : objs_) {
    if (!o.stock && !o.gone && !DeleteObject(o.h))
      Finding("an object no DC holds could not be deleted");
  }
  // Nothing made for the input outlives it.
  for (const ModelDc& dc : dcs_) {
    // A live DC has a background mode other than 0, so 0 shows that the handle is dead.
    if (GetBkMode(dc.h)) Finding("a DC outlived its input");
  }
  for (const Obj& o : objs_) {
    // With no buffer, GetObject returns the size it would need for a live object and 0 for a dead
    // handle.
    if (!o.stock && GetObject(o.h, 0, nullptr))
      Finding("an object outlived its input");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wpl::gdi::SystemFont();  // found once, before any input
  pWindow = new wpl::Surface;
  // The default bitmap of every new memory DC: its handle and its pixel,
  // which drawing on a fresh memory DC changes for all of them.
  const HDC hdc = CreateCompatibleDC(0);
  const HBITMAP hbm = CreateBitmap(1, 1, 1, 1, nullptr);
  // Must come before the next selection, while the DC still has its default bitmap.
  pStockBitmap = wpl::gdi::DCSurface(hdc);
  // There is no call that asks for the default bitmap's handle; selecting another bitmap makes
  // SelectObject hand it back.
  hDefaultBitmap = SelectObject(hdc, hbm);
  // Puts the default bitmap back, so that hbm is free to be deleted.
  SelectObject(hdc, hDefaultBitmap);
  DeleteDC(hdc);
  DeleteObject(hbm);
  if (!pStockBitmap || !hDefaultBitmap) Finding("no default bitmap");
  return 0;
}

// The scene reads through a reference to the input, so the input is declared first and outlives
// it. Even an empty input builds a scene from zeros and checks it. The last check must come before
// TearDown, which frees the bitmaps' surfaces.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  Scene scene(in);
  scene.Build();
  for (size_t iOp = 0; !in.Done(); ++iOp) scene.Step(iOp);
  scene.CheckAll("at the end");
  scene.TearDown();
  return 0;
}
