// Reading the host's last screen back from a terminal's picture, whatever
// its font and colours: the cells found from the first one's block, then
// every cell's colour checked against the reverse video it must show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wpl/surface.h"

namespace peers {

struct Cells {
  int x0;  // the first cell's top left corner in the picture
  int y0;
  int cx;  // a cell's size
  int cy;
  uint32_t reverse;  // the colour of a reversed blank cell
};

// The middle of a cell of the grid, in the picture's coordinates.
inline int CellMidX(const Cells& c, int col) {
  return c.x0 + col * c.cx + c.cx / 2;
}
inline int CellMidY(const Cells& c, int row) {
  return c.y0 + row * c.cy + c.cy / 2;
}

// The grid when the picture shows the last screen; else nothing, with the
// first cell that differs in `why`.
std::optional<Cells> ReadLastScreen(const wpl::Surface& picture,
                                    std::string& why);

}  // namespace peers
