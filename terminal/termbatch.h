// How the interpreter's changes reach hdcTerm.  Outside a batch each is
// drawn at once.  Within one, the cells it changes are marked with their
// video and drawn at the batch's end from the screen model, each once, and
// a clear drops what it covers: the pixels come out as drawing every change
// at once would leave them, at the cost of a screen at most a batch.
#pragma once

#include <windows.h>

#include <cstdint>

#include "terminal/termscreen.h"

// What a marked cell is drawn in; MARK_NONE for a cell not marked.
enum : BYTE { MARK_NONE, MARK_NORMAL, MARK_REVERSE };

extern bool fInBatch;
extern BYTE abMarked[SCREEN_ROWS][SCREEN_COLS];
// Bit iRow set: row iRow has marked cells.
extern uint32_t dwMarkedRows;

// Draws the cell of row iRow, column iCol, whose top left corner is (x, y),
// in the context's colours (reverse video when fReverse is set).  Inline:
// printing comes here once a byte.
inline void TermDrawCell(short x, short y, short iRow, short iCol) {
  if (fInBatch) [[likely]] {
    abMarked[iRow][iCol] = (BYTE)(MARK_NORMAL + fReverse);
    dwMarkedRows |= 1u << iRow;
    return;
  }
  TextOut(hdcTerm, x, y, &achScreen[iRow][iCol], 1);
}
// Sets fReverse and, outside a batch, the context's colours to match.
// Within one the marks carry the video and the drawing at its end sets the
// colours, so a change of video costs no call.
inline void TermSetVideo(short fNewReverse) {
  fReverse = fNewReverse;
  if (fInBatch) return;
  if (fNewReverse) {
    TermReverseColors();
  } else {
    TermNormalColors();
  }
}
// The same for the n cells from there on.
void TermDrawCells(short x, short y, short iRow, short iCol, short n);
// Draws the clear: 80 blank cells a row in the normal colours, the rows from
// the window's top edge.  Called before the screen is blanked, since within
// a batch it may first draw marked cells.
void TermDrawClear();
// Draws what is marked.
void TermDrawMarked();
// Forgets what is marked, for a screen reset to its start-up state.
void TermForgetMarked();
