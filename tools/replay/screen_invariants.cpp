/*
 * Checks the terminal's program-wide variables against each other and the screen's limits,
 * returning at the first mismatch, so later ones go unreported.
 */
#include "screen_invariants.h"

#include "app/globals.h"
#include "terminal/termscreen.h"

namespace {

bool KnownState(const STATEENTRY* p) {
  return p == ST_GROUND || p == ST_ESCAPE || p == ST_CSI || p == ST_NUMBER ||
         p == ST_PARAM;
}

}  // namespace

const char* BrokenScreenInvariant() {
  if (nRow < 0 || nRow >= SCREEN_ROWS) return "row off the screen";
  if (nCol < 0 || nCol >= SCREEN_COLS) return "column off the screen";
  if (xCaret != xMargin + nCol * cxChar) return "xCaret off the cursor";
  if (yCaret != yMargin + nRow * cyLine) return "yCaret off the cursor";
  // NUM_PARAMS itself passes: it is the position just after the last slot, reached when all are
  // used.
  if (iParam < 0 || iParam > NUM_PARAMS) return "iParam out of its slots";
  if (fReverse != 0 && fReverse != 1) return "fReverse neither 0 nor 1";
  if (!KnownState(pState)) return "pState at no state";
  for (const auto& row : achScreen)
    if (row[SCREEN_COLS] != 0) return "a row lost its terminating zero";
  return nullptr;
}
