/*
 * Fills the table with the stock objects when it is constructed, then keeps the reference counts
 * that tie objects to device-context states. Retain and Release must be paired, because
 * DeleteObject refuses an object while its count is above zero. RetainState and ReleaseState do
 * the same for the four handles of a whole state.
 */
#include "gdi/object_table.h"

namespace wpl::gdi {

namespace {

Object StockBrush(COLORREF color, bool hollow = false) {
  return Object{Brush{color, hollow}, true};
}
Object StockPen(int style, COLORREF color) {
  return Object{Pen{style, 1, color}, true};
}

}  // namespace

ObjectTable::ObjectTable() {
  stock_[WHITE_BRUSH] = Add(StockBrush(RGB(255, 255, 255)));
  stock_[LTGRAY_BRUSH] = Add(StockBrush(RGB(192, 192, 192)));
  stock_[GRAY_BRUSH] = Add(StockBrush(RGB(128, 128, 128)));
  stock_[DKGRAY_BRUSH] = Add(StockBrush(RGB(64, 64, 64)));
  stock_[BLACK_BRUSH] = Add(StockBrush(RGB(0, 0, 0)));
  stock_[NULL_BRUSH] = Add(StockBrush(0, true));
  stock_[WHITE_PEN] = Add(StockPen(PS_SOLID, RGB(255, 255, 255)));
  stock_[BLACK_PEN] = Add(StockPen(PS_SOLID, RGB(0, 0, 0)));
  stock_[NULL_PEN] = Add(StockPen(PS_NULL, 0));
  for (int i : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT,
                DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT}) {
    stock_[i] = Add(Object{Font{}, true});
  }
  // The default bitmap takes the slot one past the GetStockObject indexes, hence kStockCount + 1
  // elements.
  stock_[kDefaultBitmap] =
      Add(Object{Bitmap{Surface(1, 1, 0x000000), true}, true});
}

HGDIOBJ ObjectTable::Add(Object obj) {
  return Handles().Add(std::make_unique<Object>(std::move(obj)));
}

size_t ObjectTable::LiveObjects() const {
  size_t n = 0;
  for (HGDIOBJ h : Handles().Live<Object>())
    n += !Handles().Find<Object>(h)->stock;
  return n;
}

HGDIOBJ ObjectTable::Stock(int index) const {
  // The upper bound is inclusive so that kDefaultBitmap (17) is found; slots never filled hold 0.
  return index >= 0 && index <= kStockCount ? stock_[index] : 0;
}

void Retain(HGDIOBJ h, HDC hdc) {
  Object* o = Objects().Find(h);
  if (!o) return;
  ++o->refs;
  // Stock bitmaps get no owner, so several memory DCs can hold the default one together.
  if (auto* bm = std::get_if<Bitmap>(&o->body); bm && !o->stock) {
    bm->hdcOwner = hdc;
  }
}

void Release(HGDIOBJ h) {
  Object* o = Objects().Find(h);
  if (!o || o->refs == 0) return;
  if (--o->refs == 0) {
    // The owner goes only with the last reference, as a saved state may still name the bitmap.
    if (auto* bm = std::get_if<Bitmap>(&o->body)) bm->hdcOwner = 0;
  }
}

void RetainState(const DCState& st, HDC hdc) {
  for (HGDIOBJ h : {st.hBrush, st.hPen, st.hFont, st.hBitmap}) Retain(h, hdc);
}

void ReleaseState(const DCState& st) {
  for (HGDIOBJ h : {st.hBrush, st.hPen, st.hFont, st.hBitmap}) Release(h);
}

}  // namespace wpl::gdi
