/*
 * Splits a window into frame, caption, menu bar, scroll bars and client area, then paints those
 * parts and answers which of them a point hits. LayOut cuts the parts off from the outside in, and
 * what remains is the client area. HitTest, DrawNonClient and DrawCaptionBox each compute the
 * layout anew from the window's current style and size, so picture and hit codes agree without a
 * stored layout. Drawing goes into the window's own surface in window coordinates. A minimized
 * window takes a separate path, built on the icon's rectangle and the wrapped lines of its title.
 */
#include "user/core/nonclient.h"

#include <algorithm>

#include "gdi/gdi_internal.h"
#include "gdi/text_layout.h"
#include "user/controls/scrollbar_internal.h"
#include "user/menus/menu_internal.h"

namespace wpl::user {

namespace {

uint32_t SysPixel(int index) { return PixelFromColor(GetSysColor(index)); }

constexpr uint32_t kBlack = 0x000000;

// A rectangle's outline, `width` pixels thick, inside it.
void Outline(Surface& s, const RECT& rc, int width, uint32_t px) {
  // The bands overlap in the corners, which does no harm because all four have the same colour.
  s.Fill(RECT{rc.left, rc.top, rc.right, rc.top + width}, px);
  s.Fill(RECT{rc.left, rc.bottom - width, rc.right, rc.bottom}, px);
  s.Fill(RECT{rc.left, rc.top, rc.left + width, rc.bottom}, px);
  s.Fill(RECT{rc.right - width, rc.top, rc.right, rc.bottom}, px);
}

// A filled triangle pointing up or down, centred in rc.
void Triangle(Surface& s, const RECT& rc, int cyTop, int base, bool fUp) {
  // Rows are 1, 3, 5... pixels wide, so base should be odd to be reached exactly: a base of 7
  // gives 4 rows, the widest 7 pixels, while 6 gives 3 rows and only 5 pixels.
  const int cx = (rc.left + rc.right) / 2;
  const int rows = (base + 1) / 2;
  for (int i = 0; i < rows; ++i) {
    // Pointing up, the rows widen from the tip; pointing down, the widest row comes first.
    const int half = fUp ? i : rows - 1 - i;
    const int y = cyTop + i;
    s.Fill(RECT{cx - half, y, cx + half + 1, y + 1}, kBlack);
  }
}

void DrawSysBox(Surface& s, const RECT& rc) {
  s.Fill(rc, SysPixel(COLOR_WINDOW));
  // The bar that stands for the space bar (Alt+Space opens this menu).
  const int cx = rc.right - rc.left;
  const int cy = rc.bottom - rc.top;
  // Three rows high, a black outline around one row of window colour: in a box 20 high they are
  // rows 8 to 10. The right inset is one pixel larger than the left to leave room for the shadow.
  RECT bar{rc.left + 3, rc.top + cy / 2 - 2, rc.right - 4, rc.top + cy / 2 + 1};
  // At a width of 7 the insets of 3 and 4 leave no bar at all.
  if (cx < 8) return;
  RECT shadow = bar;
  OffsetRect(&shadow, 1, 1);
  // The shadow goes first, so that the bar covers all of it but one pixel at the right and the
  // bottom.
  s.Fill(shadow, kBlack);
  s.Fill(bar, SysPixel(COLOR_WINDOW));
  Outline(s, bar, 1, kBlack);
}

void DrawMinMaxBox(Surface& s, const RECT& rc, int ht, bool fZoomed) {
  s.Fill(rc, SysPixel(COLOR_WINDOW));
  const int cy = rc.bottom - rc.top;
  // The division binds before the "| 1", which makes the base odd as Triangle needs it: a box 18
  // wide gives 9, one 20 wide gives 11.
  const int base = std::max(3, (rc.right - rc.left) / 2 | 1);
  const int rows = (base + 1) / 2;
  if (ht == HTREDUCE) {
    Triangle(s, rc, rc.top + (cy - rows) / 2, base, false);
  } else if (fZoomed) {  // restore: both ways
    // Two smaller arrows share the height with two blank rows between them. With base 9 and a box
    // 18 high, small is 7 and r is 4: the upper arrow takes rows 4 to 7, the lower one rows 10 to
    // 13.
    const int small = std::max(3, (base - 2) | 1);
    const int r = (small + 1) / 2;
    Triangle(s, rc, rc.top + cy / 2 - r - 1, small, true);
    Triangle(s, rc, rc.top + cy / 2 + 1, small, false);
  } else {
    Triangle(s, rc, rc.top + (cy - rows) / 2, base, true);
  }
}

void DrawText(Surface& s, const RECT& rc, const std::string& text,
              uint32_t ink) {
  const gdi::FontMetrics& font = gdi::SystemFontMetrics();
  const int n = static_cast<int>(text.size());
  const int cxText = n * font.cxCell;
  // A text wider than rc starts at the left edge, so that its beginning shows and not its middle.
  // With rc from 100 to 200 and a text of 160 pixels, centring would give 70, and the result is
  // 100.
  const int x = std::max(rc.left, (rc.left + rc.right - cxText) / 2);
  const int y = (rc.top + rc.bottom - font.cyCell) / 2;
  gdi::DrawGlyphs(s, x, y, text.data(), n, ink, std::nullopt, rc);
}

void DrawFrame(Surface& s, const NcLayout& l, bool fActive, int cx, int cy) {
  const RECT all{0, 0, cx, cy};
  switch (l.frame) {
    case FrameKind::None:
      return;
    case FrameKind::Border:
      Outline(s, all, 1, SysPixel(COLOR_WINDOWFRAME));
      return;
    case FrameKind::Dialog: {
      // The double border: a thin line, a gap, a heavy line.
      const int f = l.cxFrame;
      // The whole thickness is painted black and the gap is then cut one pixel in. A frame of 5
      // becomes 1 black, 1 gap and 3 black.
      Outline(s, all, f, kBlack);
      RECT gap = all;
      InflateRect(&gap, -1, -1);
      Outline(s, gap, 1, SysPixel(COLOR_WINDOW));
      return;
    }
    case FrameKind::Thick: {
      const int f = l.cxFrame;
      // The coloured band must come first, since the two black lines lie on its outermost and
      // innermost pixels.
      Outline(s, all, f,
              SysPixel(fActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
      Outline(s, all, 1, kBlack);
      RECT inner = all;
      InflateRect(&inner, -(f - 1), -(f - 1));
      Outline(s, inner, 1, kBlack);
      // Marks across the frame where the corners' sizing zones end.
      const int corner = GetSystemMetrics(SM_CYCAPTION) + f;
      // The corner length is the same sum that HitTest uses, so the two must change together. The
      // marks sit on the first pixel past one corner zone and the last pixel before the other; a
      // side too short for both zones gets none.
      if (cx > 2 * corner) {
        for (int x : {corner, cx - corner - 1}) {
          s.Fill(RECT{x, 0, x + 1, f}, kBlack);
          s.Fill(RECT{x, cy - f, x + 1, cy}, kBlack);
        }
      }
      if (cy > 2 * corner) {
        for (int y : {corner, cy - corner - 1}) {
          s.Fill(RECT{0, y, f, y + 1}, kBlack);
          s.Fill(RECT{cx - f, y, cx, y + 1}, kBlack);
        }
      }
      return;
    }
  }
}

void DrawCaption(Wnd& w, const NcLayout& l) {
  Surface& s = w.surface;
  const bool fActive = w.fCaptionActive;
  // Fills the whole row, boxes included; the boxes are painted over it afterwards.
  s.Fill(l.rcCaption,
         SysPixel(fActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  // The line below the caption and the lines beside the boxes.
  s.Fill(RECT{l.rcCaption.left, l.rcCaption.bottom, l.rcCaption.right,
              l.rcCaption.bottom + 1},
         kBlack);
  for (const RECT* box : {&l.rcSysBox, &l.rcMinBox, &l.rcMaxBox}) {
    if (RectEmpty(*box)) continue;
    // LayOut leaves one free pixel column between a box and the title for this line: to the right
    // of the system box, to the left of the other two.
    const int x = box == &l.rcSysBox ? box->right : box->left - 1;
    s.Fill(RECT{x, box->top, x + 1, box->bottom}, kBlack);
  }
  if (!RectEmpty(l.rcSysBox)) DrawSysBox(s, l.rcSysBox);
  if (!RectEmpty(l.rcMinBox)) DrawMinMaxBox(s, l.rcMinBox, HTREDUCE, false);
  if (!RectEmpty(l.rcMaxBox)) DrawMinMaxBox(s, l.rcMaxBox, HTZOOM, w.Zoomed());
  DrawText(s, l.rcTitle, w.text,
           SysPixel(fActive ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
}

void DrawIconic(Wnd& w) {
  Surface& s = w.surface;
  const RECT rcIcon = IconRectInSlot();
  const HICON hIcon = w.pClass ? w.pClass->hIcon : 0;
  if (hIcon) {
    s.Fill(s.Bounds(), SysPixel(COLOR_BACKGROUND));
    // The DC exists only for DrawIcon, which needs one; the fills work on the surface directly.
    HDC hdc = gdi::CreateSurfaceDC(&s, POINT{0, 0}, s.Bounds());
    DrawIcon(hdc, rcIcon.left, rcIcon.top, hIcon);
    gdi::FreeSurfaceDC(hdc);
  } else {
    // The program draws its own icon in the client area; only the rest of
    // the place is ours.
    const RECT all = s.Bounds();
    s.Fill(RECT{all.left, all.top, rcIcon.left, rcIcon.bottom},
           SysPixel(COLOR_BACKGROUND));
    s.Fill(RECT{rcIcon.right, all.top, all.right, rcIcon.bottom},
           SysPixel(COLOR_BACKGROUND));
    s.Fill(RECT{all.left, rcIcon.bottom, all.right, all.bottom},
           SysPixel(COLOR_BACKGROUND));
  }
  // The whole title below the icon, each line centred on a label as wide
  // as the longest.
  const std::vector<std::string> lines = IconTitleLines(w.text);
  // Trailing blank lines are already gone here, so a blank title gets no label at all.
  if (lines.empty()) return;
  const gdi::FontMetrics& font = gdi::SystemFontMetrics();
  size_t longest = 0;
  for (const std::string& line : lines)
    longest = std::max(longest, line.size());
  // One spare pixel on either side of the longest line. Eleven characters of 8 pixels give a label
  // of 90, which fits the slot of 92 that IconSlotSize yields.
  const int cxLabel = static_cast<int>(longest) * font.cxCell + 2;
  const int top = rcIcon.bottom + 2;
  const bool fActive = w.fCaptionActive;
  s.Fill(RECT{(s.cx - cxLabel) / 2, top, (s.cx + cxLabel) / 2,
              top + static_cast<int>(lines.size()) * font.cyCell},
         SysPixel(fActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  const uint32_t ink = SysPixel(fActive ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT);
  int y = top;
  for (const std::string& line : lines) {
    const int cxLine = static_cast<int>(line.size()) * font.cxCell;
    const RECT rcLine{(s.cx - cxLine) / 2, y, (s.cx + cxLine) / 2,
                      y + font.cyCell};
    gdi::DrawGlyphs(s, rcLine.left, y, line.data(),
                    static_cast<int>(line.size()), ink, std::nullopt, rcLine);
    y += font.cyCell;
  }
}

}  // namespace

// The order decides where styles combine: a thick frame wins over a modal one. WS_CAPTION is
// WS_BORDER and WS_DLGFRAME together, so comparing the masked bits picks only a dialog frame
// without WS_BORDER, and a captioned window falls through to the plain border.
FrameKind FrameOf(DWORD style, bool fModalFrame) {
  if (style & WS_THICKFRAME) return FrameKind::Thick;
  if (fModalFrame) return FrameKind::Dialog;
  if ((style & WS_CAPTION) == WS_DLGFRAME) return FrameKind::Dialog;
  if (style & WS_BORDER) return FrameKind::Border;
  return FrameKind::None;
}

// One thickness serves all four sides, taken from the horizontal metric.
int FrameThickness(FrameKind frame) {
  switch (frame) {
    case FrameKind::Border:
      return GetSystemMetrics(SM_CXBORDER);
    case FrameKind::Thick:
      return GetSystemMetrics(SM_CXFRAME);
    case FrameKind::Dialog:
      return GetSystemMetrics(SM_CXDLGFRAME);
    case FrameKind::None:
    default:
      return 0;
  }
}

// Both bits must be set; a test for any of them would also give a caption to windows with just a
// border or a dialog frame.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The widest an icon title's line may be, in characters.
constexpr int kIconTitleColumns = 11;

// With a font cell of 8 by 16 and an icon 32 high, the slot is 92 wide and 2 + 32 + 2 + 32 = 68
// high.
POINT IconSlotSize() {
  const gdi::FontMetrics& font = gdi::SystemFontMetrics();
  return POINT{std::max(kIconTitleColumns * font.cxCell + 4, 40),
               2 + GetSystemMetrics(SM_CYICON) + 2 + 2 * font.cyCell};
}

std::vector<std::string> IconTitleLines(std::string_view title) {
  std::vector<std::string> lines;
  for (const gdi::TextLine& line :
       gdi::LayoutText(title, DT_WORDBREAK | DT_NOPREFIX, kIconTitleColumns)) {
    // A word longer than a line is broken where it reaches the edge.
    std::string_view rest = line.shown;
    // The body runs at least once, so a blank line inside the title keeps its place. A word of 25
    // characters becomes pieces of 11, 11 and 3; one of 22 leaves no empty piece behind.
    do {
      lines.emplace_back(rest.substr(0, kIconTitleColumns));
      rest.remove_prefix(std::min<size_t>(rest.size(), kIconTitleColumns));
    } while (!rest.empty());
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // The strings are copies and do not depend on the title's storage.
  return lines;
}

int IconHeight(std::string_view title) {
  const int lines = static_cast<int>(IconTitleLines(title).size());
  // The slot's height is the minimum, so titles of up to two lines give equal heights. With a
  // 32-pixel icon and 16-pixel lines, three lines need 84 instead of 68.
  return std::max(IconSlotSize().y,
                  2 + GetSystemMetrics(SM_CYICON) + 2 +
                      lines * gdi::SystemFontMetrics().cyCell);
}

// Serves both as the place where DrawIconic puts the icon and as the client area that LayOut gives
// a minimized window.
RECT IconRectInSlot() {
  const int cxIcon = GetSystemMetrics(SM_CXICON);
  const int cyIcon = GetSystemMetrics(SM_CYICON);
  const int x = (IconSlotSize().x - cxIcon) / 2;
  return RECT{x, 2, x + cxIcon, 2 + cyIcon};
}

// The rectangle `inside` is what is still unassigned; each part takes its share and shrinks it, so
// the order of the steps fixes the order on the screen.
NcLayout LayOut(const Wnd& w, int cx, int cy) {
  NcLayout l;
  if (w.Iconic()) {
    l.rcClient = IconRectInSlot();
    return l;
  }
  l.frame = FrameOf(w.style, w.fModalFrame);
  l.cxFrame = FrameThickness(l.frame);
  const int f = l.cxFrame;
  // The clamps make a window smaller than its frame come out empty rather than inverted: with f =
  // 4 and cx = 6, left and right are both 4.
  RECT inside{f, f, std::max(f, cx - f), std::max(f, cy - f)};
  if (HasCaption(w.style)) {
    const int cyCaption = GetSystemMetrics(SM_CYCAPTION);
    const int cxBox = GetSystemMetrics(SM_CXSIZE);
    // One row less than the caption metric, because the last row is the black line that
    // DrawCaption draws below it.
    l.rcCaption = RECT{inside.left, inside.top, inside.right,
                       std::min(inside.bottom, inside.top + cyCaption - 1)};
    RECT title = l.rcCaption;
    if (w.style & WS_SYSMENU) {
      l.rcSysBox =
          RECT{title.left, title.top, title.left + cxBox, title.bottom};
      title.left += cxBox + 1;
    }
    // The maximize box is taken first and so lies outermost. With a right edge of 196 and boxes 18
    // wide, it spans 178 to 196, the minimize box 159 to 177, and the title ends at 158.
    if (w.style & WS_MAXIMIZEBOX) {
      l.rcMaxBox =
          RECT{title.right - cxBox, title.top, title.right, title.bottom};
      title.right -= cxBox + 1;
    }
    if (w.style & WS_MINIMIZEBOX) {
      l.rcMinBox =
          RECT{title.right - cxBox, title.top, title.right, title.bottom};
      title.right -= cxBox + 1;
    }
    // In a narrow window the boxes can use up more than the row has; the title is then empty.
    title.right = std::max(title.left, title.right);
    l.rcTitle = title;
    inside.top = std::min(inside.bottom, inside.top + cyCaption);
  }
  // A child window's hMenu holds its control ID, not a menu, so it must not be measured as one.
  if (!w.IsChild() && w.hMenu) {
    const int cyMenu = menu::BarHeight(w.hMenu, inside.right - inside.left);
    l.rcMenu = RECT{inside.left, inside.top, inside.right,
                    std::min(inside.bottom, inside.top + cyMenu)};
    inside.top = l.rcMenu.bottom;
  }
  const bool fV = (w.style & WS_VSCROLL) != 0;
  const bool fH = (w.style & WS_HSCROLL) != 0;
  const int cxV = fV ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int cyH = fH ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  const int right = std::max(inside.left, inside.right - cxV);
  const int bottom = std::max(inside.top, inside.bottom - cyH);
  // Each bar stops where the other begins, which leaves the corner to the size box.
  if (fV) l.rcVScroll = RECT{right, inside.top, inside.right, bottom};
  if (fH) l.rcHScroll = RECT{inside.left, bottom, right, inside.bottom};
  if (fV && fH) l.rcSizeBox = RECT{right, bottom, inside.right, inside.bottom};
  l.rcClient = RECT{inside.left, inside.top, right, bottom};
  return l;
}

int HitTest(const Wnd& w, POINT ptScreen) {
  const POINT o = WindowOrigin(w);
  const POINT pt{ptScreen.x - o.x, ptScreen.y - o.y};
  const int cx = w.Width();
  const int cy = w.Height();
  // The right and bottom edges are exclusive: in a window 100 wide, x = 99 is the last hit.
  if (pt.x < 0 || pt.y < 0 || pt.x >= cx || pt.y >= cy) return HTNOWHERE;
  if (w.Iconic()) return HTCAPTION;
  const NcLayout l = LayOut(w);
  if (PtInRect(&l.rcClient, pt)) return HTCLIENT;
  const int f = l.cxFrame;
  const bool fInFrame =
      pt.x < f || pt.y < f || pt.x >= cx - f || pt.y >= cy - f;
  if (fInFrame) {
    // Only a thick frame of a window that is not maximized can be sized; any other frame is plain
    // border.
    if (l.frame != FrameKind::Thick || w.Zoomed()) return HTBORDER;
    const int corner = GetSystemMetrics(SM_CYCAPTION) + f;
    const bool left = pt.x < corner;
    const bool right = pt.x >= cx - corner;
    const bool top = pt.y < corner;
    const bool bottom = pt.y >= cy - corner;
    // The corner zones reach along the frame beyond its thickness. With f = 4 and a caption of 20
    // they are 24 long, so in a window 200 high (2, 10) is the top left corner and (2, 100) the
    // left edge. Where zones overlap in a tiny window, top and left win.
    if (pt.x < f) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    if (pt.x >= cx - f) {
      return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (pt.y < f) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  }
  // The boxes lie within rcCaption, so they must be tested before it.
  if (PtInRect(&l.rcSysBox, pt)) return HTSYSMENU;
  if (PtInRect(&l.rcMinBox, pt)) return HTREDUCE;
  if (PtInRect(&l.rcMaxBox, pt)) return HTZOOM;
  RECT caption = l.rcCaption;
  caption.bottom += RectEmpty(caption) ? 0 : 1;  // its bottom line
  if (PtInRect(&caption, pt)) return HTCAPTION;
  if (PtInRect(&l.rcMenu, pt)) return HTMENU;
  if (PtInRect(&l.rcVScroll, pt)) return HTVSCROLL;
  if (PtInRect(&l.rcHScroll, pt)) return HTHSCROLL;
  if (PtInRect(&l.rcSizeBox, pt)) return HTSIZE;
  return HTNOWHERE;
}

void DrawNonClient(Wnd& w) {
  w.fNcDirty = false;
  if (w.Iconic()) {
    DrawIconic(w);
    return;
  }
  const NcLayout l = LayOut(w);
  DrawFrame(w.surface, l, w.fCaptionActive, w.Width(), w.Height());
  if (HasCaption(w.style)) DrawCaption(w, l);
  const bool fMenu = !RectEmpty(l.rcMenu);
  const bool fV = !RectEmpty(l.rcVScroll);
  const bool fH = !RectEmpty(l.rcHScroll);
  if (!RectEmpty(l.rcSizeBox))
    w.surface.Fill(l.rcSizeBox, SysPixel(COLOR_SCROLLBAR));
  // A DC is made only for the parts that draw through one; the rest has been filled directly.
  if (!fMenu && !fV && !fH) return;
  const HWND hwnd = w.hwnd;
  // Origin and clip cover the whole surface, so the layout's rectangles can be passed on
  // unchanged.
  HDC hdc = gdi::CreateSurfaceDC(&w.surface, POINT{0, 0}, w.surface.Bounds());
  if (fMenu) menu::DrawBar(hwnd, hdc, l.rcMenu);
  if (fV) scrollbar::DrawNonClient(hwnd, SB_VERT, hdc, l.rcVScroll);
  if (fH) scrollbar::DrawNonClient(hwnd, SB_HORZ, hdc, l.rcHScroll);
  gdi::FreeSurfaceDC(hdc);
}

void DrawCaptionBox(Wnd& w, int ht, bool fPressed) {
  const NcLayout l = LayOut(w);
  // Any code other than HTREDUCE and HTZOOM selects the system box.
  const RECT& box = ht == HTREDUCE ? l.rcMinBox
                    : ht == HTZOOM ? l.rcMaxBox
                                   : l.rcSysBox;
  if (RectEmpty(box)) return;
  if (ht == HTSYSMENU) {
    DrawSysBox(w.surface, box);
  } else {
    DrawMinMaxBox(w.surface, box, ht, w.Zoomed());
  }
  if (!fPressed) return;
  // The inversion works on the box just redrawn in its normal look, so repeated calls with
  // fPressed set do not toggle it.
  for (int y = box.top; y < box.bottom; ++y) {
    uint32_t* row = w.surface.Row(y);
    for (int x = box.left; x < box.right; ++x) row[x] ^= 0xFFFFFF;
  }
  w.surface.AddDamage(box);
}

}  // namespace wpl::user
