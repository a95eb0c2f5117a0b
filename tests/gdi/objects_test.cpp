// The handle rules of GDI objects: stock objects, selection, deletion,
// stale handles, GetObject and SaveDC / RestoreDC.
#include <gtest/gtest.h>

#include "surface_dc.h"

// Asking twice must give the same handle, and DeleteObject answers TRUE for a stock object without
// removing it.
TEST(StockObjects, ExistAndAreNeverDeleted) {
  const int stock[] = {WHITE_BRUSH,    LTGRAY_BRUSH,        GRAY_BRUSH,
                       DKGRAY_BRUSH,   BLACK_BRUSH,         NULL_BRUSH,
                       WHITE_PEN,      BLACK_PEN,           NULL_PEN,
                       OEM_FIXED_FONT, ANSI_FIXED_FONT,     ANSI_VAR_FONT,
                       SYSTEM_FONT,    DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT};
  for (int i : stock) {
    const HANDLE h = GetStockObject(i);
    ASSERT_NE(h, 0) << i;
    EXPECT_EQ(GetStockObject(i), h);
    EXPECT_TRUE(DeleteObject(h));
    // Without a buffer GetObject gives the size it would need, so a nonzero answer shows that the
    // handle is still alive.
    EXPECT_NE(GetObject(h, 0, nullptr), 0) << "still there: " << i;
  }
  // 9 and 15 are gaps in the numbering of the objects above, and 17 is the first number past
  // SYSTEM_FIXED_FONT.
  for (int i : {-1, 9, 15, 17, 1000}) EXPECT_EQ(GetStockObject(i), 0) << i;
}

TEST(StockObjects, Colours) {
  struct {
    int index;
    COLORREF color;
  } brushes[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                 {LTGRAY_BRUSH, RGB(192, 192, 192)},
                 {GRAY_BRUSH, RGB(128, 128, 128)},
                 {DKGRAY_BRUSH, RGB(64, 64, 64)},
                 {BLACK_BRUSH, RGB(0, 0, 0)}};
  for (const auto& b : brushes) {
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(GetStockObject(b.index), sizeof lb, &lb),
              int(sizeof lb));
    EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(lb.lbColor, b.color) << b.index;
  }
  LOGBRUSH lb{};
  GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, UINT(BS_NULL));
}

// Each call that takes an object handle must refuse a deleted one with its own failure value and
// leave the DC and its pixels as they were.
TEST(Handles, StaleHandlesFailCleanly) {
  const HBRUSH hbr = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_NE(hbr, 0);
  ASSERT_TRUE(DeleteObject(hbr));
  // The freed number is not handed out again straight away.
  const HBRUSH next = CreateSolidBrush(RGB(1, 2, 3));
  // Were the number reused at once, the checks below would reach the live brush `next` and no
  // longer test a stale handle.
  EXPECT_NE(next, hbr);
  SurfaceDC t(4, 4);
  EXPECT_FALSE(DeleteObject(hbr));
  EXPECT_EQ(SelectObject(t.hdc, hbr), 0);
  EXPECT_EQ(GetObject(hbr, sizeof(LOGBRUSH), nullptr), 0);
  const RECT rc{0, 0, 4, 4};
  EXPECT_EQ(FillRect(t.hdc, &rc, hbr), 0);
  // The failed FillRect must not have touched the white that SurfaceDC fills with by default.
  EXPECT_EQ(t.CountNot(rc, 0xFFFFFF), 0);
  EXPECT_EQ(SelectObject(t.hdc, 0), 0);
  EXPECT_EQ(SelectObject(t.hdc, t.hdc), 0);  // a DC is not selectable
  EXPECT_FALSE(DeleteObject(t.hdc));         // nor deleted as an object
  DeleteObject(next);
}

// A deleted DC is reported in the failure value of each call: CLR_INVALID where a colour is
// returned, 0 or FALSE elsewhere, and a null surface.
TEST(Handles, StaleDCsFailCleanly) {
  HDC mem = CreateCompatibleDC(0);
  ASSERT_NE(mem, 0);
  ASSERT_TRUE(DeleteDC(mem));
  EXPECT_FALSE(DeleteDC(mem));
  EXPECT_EQ(SetTextColor(mem, 0), CLR_INVALID);
  EXPECT_EQ(GetBkColor(mem), CLR_INVALID);
  EXPECT_EQ(SaveDC(mem), 0);
  EXPECT_FALSE(PatBlt(mem, 0, 0, 1, 1, BLACKNESS));
  EXPECT_FALSE(Rectangle(mem, 0, 0, 1, 1));
  EXPECT_EQ(GetPixel(mem, 0, 0), CLR_INVALID);
  // A reference DC of 0 is accepted, as above, but a stale one is an error.
  EXPECT_EQ(CreateCompatibleDC(mem), 0);
  EXPECT_EQ(wpl::gdi::DCSurface(mem), nullptr);
}

// DeleteDC only takes DCs such as those from CreateCompatibleDC. One made on a surface is refused
// and stays attached to it, so the destructor of SurfaceDC can still free it.
TEST(Handles, WindowDCsAreNotDeletedByDeleteDC) {
  SurfaceDC t(4, 4);
  EXPECT_FALSE(DeleteDC(t.hdc));
  EXPECT_EQ(wpl::gdi::DCSurface(t.hdc), &t.surface);
}

// The kind of the handle decides which selection it replaces, so brush, pen and font change
// independently. The first values returned are also the defaults of a new DC: white brush, black
// pen, system font.
TEST(Selection, ReturnsThePreviousObjectOfItsKind) {
  SurfaceDC t(4, 4);
  const HBRUSH hbr = CreateSolidBrush(RGB(9, 9, 9));
  const HPEN hpen = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
  EXPECT_EQ(SelectObject(t.hdc, hbr), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(t.hdc, hpen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(t.hdc, GetStockObject(ANSI_VAR_FONT)),
            GetStockObject(SYSTEM_FONT));
  // Selecting stock objects takes hbr and hpen out of the DC; while selected, they could not be
  // deleted at the end.
  EXPECT_EQ(SelectObject(t.hdc, GetStockObject(BLACK_BRUSH)), hbr);
  EXPECT_EQ(SelectObject(t.hdc, GetStockObject(NULL_PEN)), hpen);
  EXPECT_TRUE(DeleteObject(hbr));
  EXPECT_TRUE(DeleteObject(hpen));
}

// DeleteObject refuses an object while a DC has it selected, and the object stays usable after the
// refusal.
TEST(Selection, ASelectedObjectIsNotDeleted) {
  HBRUSH hbr = CreateSolidBrush(RGB(9, 9, 9));
  {
    SurfaceDC t(4, 4);
    const HGDIOBJ old = SelectObject(t.hdc, hbr);
    EXPECT_FALSE(DeleteObject(hbr));
    SelectObject(t.hdc, old);
    // Selected once more, so that the brush is released by freeing the DC and not by another
    // SelectObject.
    SelectObject(t.hdc, hbr);
  }  // freeing the DC lets go of it
  EXPECT_TRUE(DeleteObject(hbr));
}

// A bitmap can be selected into one memory DC at a time, and that selection also blocks its
// deletion. Either selecting another bitmap or deleting the DC ends it.
TEST(Selection, ABitmapBelongsToOneMemoryDC) {
  HBITMAP bm = CreateBitmap(4, 4, 1, 1, nullptr);
  HDC a = CreateCompatibleDC(0);
  HDC b = CreateCompatibleDC(0);
  SurfaceDC window(4, 4);
  EXPECT_EQ(SelectObject(window.hdc, bm), 0);  // not into a window DC
  const HGDIOBJ first = SelectObject(a, bm);
  // A new memory DC already holds a bitmap. Its handle is kept because selecting it again is how
  // bm is taken out of a.
  EXPECT_NE(first, 0);
  EXPECT_EQ(SelectObject(b, bm), 0);
  EXPECT_FALSE(DeleteObject(bm));
  EXPECT_EQ(SelectObject(a, first), bm);
  EXPECT_NE(SelectObject(b, bm), 0);
  EXPECT_TRUE(DeleteDC(b));  // releases it
  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_TRUE(DeleteDC(a));
}

// GetObject fills the structure that fits the kind of handle and returns the number of bytes
// written.
TEST(Objects, GetObjectDescribesPensBitmapsAndFonts) {
  HPEN hpen = CreatePen(PS_DASH, 5, RGB(1, 2, 3));
  LOGPEN lp{};
  ASSERT_EQ(GetObject(hpen, sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
  // The pen was asked for with width 5, and the width read back is the one in effect.
  EXPECT_EQ(lp.lopnWidth.x, 1);  // styled pens are one pixel wide
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  // 77 is no pen style, so no pen is made.
  EXPECT_EQ(CreatePen(77, 1, 0), 0);
  DeleteObject(hpen);

  HBITMAP bm = CreateBitmap(17, 3, 1, 1, nullptr);
  BITMAP b{};
  ASSERT_EQ(GetObject(bm, sizeof b, &b), int(sizeof b));
  EXPECT_EQ(b.bmWidth, 17);
  EXPECT_EQ(b.bmHeight, 3);
  // 17 pixels of one bit need 17 bits, which round up to two 16-bit words, or 4 bytes.
  EXPECT_EQ(b.bmWidthBytes, 4);  // rows padded to 16 bits
  EXPECT_EQ(b.bmBitsPixel, 1);
  EXPECT_EQ(GetObject(bm, 4, &b), 4);  // a short buffer gets what fits
  DeleteObject(bm);

  LOGFONT lf{};
  ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf),
            int(sizeof lf));
  EXPECT_EQ(lf.lfHeight, wpl::gdi::SystemFontMetrics().cyCell);
  EXPECT_EQ(lf.lfWidth, wpl::gdi::SystemFontMetrics().cxCell);
  EXPECT_NE(lf.lfFaceName[0], '\0');
}

// SaveDC pushes the whole state and returns the new depth. RestoreDC takes a depth, or a negative
// number counted back from the top, and drops that level and those above it.
TEST(DCState, SaveAndRestore) {
  SurfaceDC t(4, 4);
  HBRUSH hbr = CreateSolidBrush(RGB(5, 5, 5));
  SetTextColor(t.hdc, RGB(1, 0, 0));
  EXPECT_EQ(SaveDC(t.hdc), 1);
  SetTextColor(t.hdc, RGB(2, 0, 0));
  SetBkMode(t.hdc, TRANSPARENT);
  SelectObject(t.hdc, hbr);
  EXPECT_EQ(SaveDC(t.hdc), 2);
  SetTextColor(t.hdc, RGB(3, 0, 0));
  SelectObject(t.hdc, GetStockObject(BLACK_BRUSH));
  // The current state has BLACK_BRUSH by now, but level 2 was saved with hbr selected.
  EXPECT_FALSE(DeleteObject(hbr));  // a saved state still holds it
  // -1 undoes the latest save, so level 2 comes back and level 1 stays on the stack.
  EXPECT_TRUE(RestoreDC(t.hdc, -1));
  EXPECT_EQ(GetTextColor(t.hdc), RGB(2, 0, 0));
  // The return value shows that hbr was selected again by the restore.
  EXPECT_EQ(SelectObject(t.hdc, GetStockObject(WHITE_BRUSH)), hbr);
  // Level 1 was saved before the brush and the mode changed, so this brings back the first text
  // colour and OPAQUE.
  EXPECT_TRUE(RestoreDC(t.hdc, 1));
  EXPECT_EQ(GetTextColor(t.hdc), RGB(1, 0, 0));
  EXPECT_EQ(GetBkMode(t.hdc), OPAQUE);
  EXPECT_FALSE(RestoreDC(t.hdc, 1));  // nothing saved any more
  EXPECT_FALSE(RestoreDC(t.hdc, 0));
  // Deletion works only now that neither the current state nor a saved one refers to the brush.
  EXPECT_TRUE(DeleteObject(hbr));
}

// A saved state counts as a selection: the bitmap in it can neither be deleted nor go into another
// DC, and restoring makes it the DC's drawing surface again.
TEST(DCState, RestoreBringsBackTheMemoryDCsBitmap) {
  HDC mem = CreateCompatibleDC(0);
  HBITMAP a = CreateBitmap(2, 2, 1, 32, nullptr);
  HBITMAP b = CreateBitmap(3, 3, 1, 32, nullptr);
  SelectObject(mem, a);
  SaveDC(mem);
  SelectObject(mem, b);
  EXPECT_FALSE(DeleteObject(a));  // kept by the saved state
  HDC other = CreateCompatibleDC(0);
  EXPECT_EQ(SelectObject(other, a), 0);
  ASSERT_TRUE(RestoreDC(mem, -1));
  // Comparing surface pointers shows that drawing would go to a itself and not to a copy of it.
  EXPECT_EQ(wpl::gdi::DCSurface(mem), wpl::gdi::BitmapSurface(a));
  // The restore took b out of mem, so it can go while mem still exists.
  EXPECT_TRUE(DeleteObject(b));
  // a is still selected here, so mem has to be deleted before it.
  DeleteDC(mem);
  DeleteDC(other);
  EXPECT_TRUE(DeleteObject(a));
}
