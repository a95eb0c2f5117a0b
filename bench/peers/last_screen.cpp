/*
 * Finds the cell grid from the pixels alone, then tests the middle pixel of each cell against
 * Reversed. The commonest colour is taken as the background, and the first pixel of another
 * colour, row by row from the top, as the corner of cell 0,0. This relies on Reversed leaving the
 * rest of that cell's row and column plain.
 */
#include "last_screen.h"

#include <unordered_map>

#include "host_output.h"

namespace peers {
namespace {

uint32_t MostCommonColour(const wpl::Surface& picture) {
  std::unordered_map<uint32_t, size_t> counts;
  for (uint32_t px : picture.px) counts[px]++;
  uint32_t best = 0;
  size_t most = 0;
  for (const auto& [px, n] : counts) {
    if (n > most) best = px, most = n;
  }
  return best;
}

}  // namespace

std::optional<Cells> ReadLastScreen(const wpl::Surface& picture,
                                    std::string& why) {
  const uint32_t background = MostCommonColour(picture);
  Cells c{-1, -1, 0, 0, 0};
  for (int y = 0; y < picture.cy && c.x0 < 0; y++) {
    for (int x = 0; x < picture.cx; x++) {
      if (picture.At(x, y) != background) {
        c = Cells{x, y, 0, 0, picture.At(x, y)};
        break;
      }
    }
  }
  if (c.x0 < 0) {
    why = "the picture is blank";
    return std::nullopt;
  }
  // Plain neighbours end both runs: a block from x 2 to 9 gives cx 8, which puts the middle of
  // column 79 at 2 + 632 + 4 = 638.
  while (c.x0 + c.cx < picture.cx && picture.At(c.x0 + c.cx, c.y0) == c.reverse)
    c.cx++;
  while (c.y0 + c.cy < picture.cy && picture.At(c.x0, c.y0 + c.cy) == c.reverse)
    c.cy++;
  // The middles of the last column and row must lie inside the picture, as the loop below reads a
  // pixel at each.
  if (c.cx < 4 || c.cy < 8 || CellMidX(c, kCols - 1) >= picture.cx ||
      CellMidY(c, kRows - 1) >= picture.cy) {
    why = "no grid of 80 x 24 cells from a first cell of " +
          std::to_string(c.cx) + " x " + std::to_string(c.cy) + " at " +
          std::to_string(c.x0) + "," + std::to_string(c.y0);
    return std::nullopt;
  }
  for (int row = 0; row < kRows; row++) {
    for (int col = 0; col < kCols; col++) {
      const bool shows =
          picture.At(CellMidX(c, col), CellMidY(c, row)) == c.reverse;
      if (shows != Reversed(row, col)) {
        why = "cell " + std::to_string(row) + "," + std::to_string(col) +
              (shows ? " is" : " is not") + " in reverse video";
        return std::nullopt;
      }
    }
  }
  return c;
}

}  // namespace peers
