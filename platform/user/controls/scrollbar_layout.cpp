/*
 * Turns a bar rectangle, a range and a position into pixel geometry and back. The constructor
 * fixes the arrow and thumb lengths and clamps the position; the other methods only compute from
 * these. Offsets run along the bar from its start: OffsetOf brings a point to that scale, and
 * Slice turns offsets back into rectangles.
 */
#include "user/controls/scrollbar_layout.h"

#include <algorithm>

namespace wpl::scrollbar {

Layout::Layout(const RECT& rcBar, bool fVertical, int arrowSize, int thumbSize,
               const Range& range)
    : rcBar_(rcBar), fVertical_(fVertical), range_(range) {
  int length = Length();
  // Each arrow gets at most half the bar: 16 asked for in a bar of 20 gives 10.
  arrow_ = std::clamp(arrowSize, 0, length / 2);
  thumb_ = thumbSize;
  // fThumb_ implies max > min, which keeps ThumbOffset from dividing by zero.
  fThumb_ = range.max > range.min && length - 2 * arrow_ >= thumb_;
  if (!fThumb_) thumb_ = 0;
  range_.pos = range.Clamp(range.pos);
}

int Layout::Length() const {
  return std::max(
      0, fVertical_ ? rcBar_.bottom - rcBar_.top : rcBar_.right - rcBar_.left);
}

int Layout::Travel() const {
  return std::max(0, Length() - 2 * arrow_ - thumb_);
}

int Layout::ThumbOffset() const {
  if (!fThumb_) return arrow_;
  long long delta = range_.pos - range_.min;
  long long extent = range_.max - range_.min;
  // Half the divisor is added to round to nearest. With travel 52, arrows of 16 and range 0 to 10,
  // position 5 gives 16 + 265 / 10 = 42, and PosAtThumbOffset(42) gives 5 again.
  return arrow_ + static_cast<int>((delta * Travel() + extent / 2) / extent);
}

int Layout::PosAtThumbOffset(int offset) const {
  int span = Travel();
  if (!fThumb_ || span <= 0) return range_.min;
  long long travelled = std::clamp(offset - arrow_, 0, span);
  long long extent = range_.max - range_.min;
  return range_.min + static_cast<int>((travelled * extent + span / 2) / span);
}

int Layout::OffsetOf(POINT pt) const {
  return fVertical_ ? pt.y - rcBar_.top : pt.x - rcBar_.left;
}

RECT Layout::Slice(int from, int to) const {
  RECT rc = rcBar_;
  if (fVertical_) {
    rc.top = rcBar_.top + from;
    rc.bottom = rcBar_.top + to;
  } else {
    rc.left = rcBar_.left + from;
    rc.right = rcBar_.left + to;
  }
  return rc;
}

RECT Layout::ThumbRectAt(int offset) const {
  return Slice(offset, offset + thumb_);
}

RECT Layout::PartRect(Part part) const {
  int length = Length();
  int thumbAt = ThumbOffset();
  int thumbEnd = fThumb_ ? thumbAt + thumb_ : thumbAt;
  switch (part) {
    case Part::LineUp:
      return Slice(0, arrow_);
    case Part::LineDown:
      return Slice(length - arrow_, length);
    case Part::Thumb:
      return fThumb_ ? ThumbRectAt(thumbAt) : Slice(0, 0);
    case Part::PageUp:
      return fThumb_ ? Slice(arrow_, thumbAt) : Slice(0, 0);
    case Part::PageDown:
      return fThumb_ ? Slice(thumbEnd, length - arrow_) : Slice(0, 0);
    case Part::None:
      break;
  }
  return Slice(0, 0);
}

Part Layout::HitTest(POINT pt) const {
  if (!PtInRect(&rcBar_, pt)) return Part::None;
  // Without a thumb the page areas are empty too, so a point between the arrows ends as None.
  for (Part part : {Part::LineUp, Part::LineDown, Part::Thumb, Part::PageUp,
                    Part::PageDown}) {
    const RECT rc = PartRect(part);
    if (PtInRect(&rc, pt)) return part;
  }
  return Part::None;
}

}  // namespace wpl::scrollbar
