// The GDI's objects and their handles in the layer's handle table, with the
// stock objects.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <windows.h>

#include "kernel/handle_table.h"
#include "wpl/surface.h"

namespace wpl::gdi {

struct Brush {
  COLORREF color;
  bool hollow;  // NULL_BRUSH: paints nothing
};

struct Pen {
  int style;  // PS_SOLID, PS_DASH, PS_DOT or PS_NULL
  int width;
  COLORREF color;
};

// Every font draws with the system font; the handles differ only so that
// the stock fonts are distinct objects as a program expects.
struct Font {};

struct Bitmap {
  Surface surface;
  bool mono;
  HDC hdcOwner = 0;  // the one DC that references it (stock bitmaps: none)
};

// What SaveDC keeps and RestoreDC brings back.
struct DCState {
  COLORREF crText = 0x000000;
  COLORREF crBk = 0xFFFFFF;
  int bkMode = OPAQUE;
  HBRUSH hBrush = 0;
  HPEN hPen = 0;
  HFONT hFont = 0;
  HBITMAP hBitmap = 0;  // memory DCs only
  POINT pos{0, 0};
  RECT rcClip{0, 0, 0, 0};  // surface coordinates
};

struct DC {
  bool memory;       // CreateCompatibleDC; else a window surface's DC
  Surface* surface;  // where it draws (a memory DC: its bitmap's surface)
  bool mono;         // the surface is a monochrome bitmap
  POINT origin;      // surface position of logical (0, 0)
  DCState state;
  std::vector<DCState> saved;
};

struct Object {
  std::variant<Brush, Pen, Font, Bitmap, DC> body;
  bool stock = false;
  int refs = 0;  // DC states (current and saved) that reference it
};

// Stock objects: the GetStockObject indexes, plus the 1 x 1 monochrome
// bitmap every new memory DC starts with.
constexpr int kStockCount = 17;
constexpr int kDefaultBitmap = kStockCount;

class ObjectTable {
 public:
  ObjectTable();
  // 0 when the table is full.
  HGDIOBJ Add(Object obj);
  // Inline: every GDI call starts here.
  Object* Find(HGDIOBJ h) { return Handles().Find<Object>(h); }
  template <class T>
  T* FindAs(HGDIOBJ h) {
    Object* o = Find(h);
    return o ? std::get_if<T>(&o->body) : nullptr;
  }
  void Remove(HGDIOBJ h) { Handles().Remove<Object>(h); }
  // 0 for an index without a stock object.
  HGDIOBJ Stock(int index) const;
  // Objects other than the stock ones (DCs included), for leak checks.
  size_t LiveObjects() const;

 private:
  HGDIOBJ stock_[kStockCount + 1] = {};
};

inline ObjectTable& Objects() {
  static ObjectTable table;
  return table;
}

// An object of a handle without making the stock objects first (none has
// been handed out before), which keeps the lookup every DC call starts with
// free of the construction's guard and call.
template <class T>
T* FindMade(HGDIOBJ h) {
  Object* o = Handles().Find<Object>(h);
  return o ? std::get_if<T>(&o->body) : nullptr;
}

// Counts a DC state's reference to h (and gives a bitmap its owner DC).
void Retain(HGDIOBJ h, HDC hdc);
void Release(HGDIOBJ h);
// Takes and gives back the references of every object a state holds.
void RetainState(const DCState& st, HDC hdc);
void ReleaseState(const DCState& st);

}  // namespace wpl::gdi

WPL_HANDLE_KIND(wpl::gdi::Object, wpl::HandleKind::Gdi);
