/*
 * Turns a four-number JSON array into a box and looks up the first direct child with an id.
 */
#include "tree_reading.h"

namespace e2e {

Box BoxOf(const Json& rect) {
  return Box{rect[0].AsInt(), rect[1].AsInt(), rect[2].AsInt(),
             rect[3].AsInt()};
}

const Json* Child(const Json& window, int id) {
  for (const Json& child : window["children"].Items()) {
    if (child["id"].AsInt() == id) return &child;
  }
  return nullptr;
}

}  // namespace e2e
