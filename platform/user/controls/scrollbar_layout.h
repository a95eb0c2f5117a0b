// The arithmetic of a scroll bar: where its arrows, page areas and thumb are
// for a range and position, which part a point falls on, and which position
// a dragged thumb stands for.
#pragma once

#include <algorithm>

#include "windows.h"

namespace wpl::scrollbar {

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct Range {
  int min = 0;
  int max = 0;
  int pos = 0;

  // pos kept between the ends, whichever of them is the larger.
  int Clamp(int p) const {
    return std::clamp(p, std::min(min, max), std::max(min, max));
  }
};

class Layout {
 public:
  // rcBar is the whole bar; arrowSize and thumbSize are the lengths of an
  // arrow box and of the thumb along the bar.  Arrows shrink to share a bar
  // too short for both; the thumb is left out when it does not fit between
  // them or the range is empty.
  Layout(const RECT& rcBar, bool fVertical, int arrowSize, int thumbSize,
         const Range& range);

  const RECT& Bar() const { return rcBar_; }
  bool Vertical() const { return fVertical_; }
  bool HasThumb() const { return fThumb_; }
  int Arrow() const { return arrow_; }
  int ThumbSize() const { return thumb_; }
  // How far the thumb's leading edge can travel, from Arrow() on.
  int Travel() const;
  // Offset of the thumb's leading edge from the bar's start.
  int ThumbOffset() const;
  // The position a thumb whose leading edge is at offset stands for.
  int PosAtThumbOffset(int offset) const;
  // Offset of a point along the bar, from its start.
  int OffsetOf(POINT pt) const;

  RECT PartRect(Part part) const;
  RECT ThumbRectAt(int offset) const;
  Part HitTest(POINT pt) const;

 private:
  int Length() const;
  RECT Slice(int from, int to) const;

  RECT rcBar_;
  bool fVertical_;
  int arrow_;
  int thumb_;
  bool fThumb_;
  Range range_;
};

}  // namespace wpl::scrollbar
