// Reading the probe's window tree: its rectangles and a window's children.
#pragma once

#include "json.h"

namespace e2e {

// A rectangle of the probe tree: left, top, right, bottom.
struct Box {
  int left;
  int top;
  int right;
  int bottom;
};
Box BoxOf(const Json& rect);

// The child of a window (of the tree) with that control id; nullptr when
// there is none.
const Json* Child(const Json& window, int id);

}  // namespace e2e
