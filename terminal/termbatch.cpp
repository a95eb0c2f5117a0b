#include "terminal/termbatch.h"

#include <cstring>

#include "app/globals.h"

bool fInBatch;
BYTE abMarked[SCREEN_ROWS][SCREEN_COLS];
uint32_t dwMarkedRows;

static_assert(SCREEN_ROWS <= 32, "a bit a row in dwMarkedRows");

namespace {

bool fClearMarked;

constexpr char achBlanks[SCREEN_COLS + 1] =
    "                                                                        "
    "        ";

void ImmediateClear() {
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++)
    TextOut(hdcTerm, xMargin, iRow * cyLine, achBlanks, SCREEN_COLS);
}

// Whether row iRow's cells lie wholly inside what the clear paints, so that
// the clear hides whatever they were drawn with before it.
bool ClearCovers(short iRow) {
  const int yTop = yMargin + iRow * cyLine;
  return yTop >= 0 && yTop + cyLine <= SCREEN_ROWS * cyLine;
}

// Each run of marked cells alike, one TextOut; bColors: the video the
// context's colours are in, MARK_NONE at first.
void DrawRow(short iRow, BYTE& bColors) {
  const BYTE* pbMarks = abMarked[iRow];
  short iCol = 0;
  while (iCol < SCREEN_COLS) {
    const BYTE bVideo = pbMarks[iCol];
    short iEnd = iCol + 1;
    while (iEnd < SCREEN_COLS && pbMarks[iEnd] == bVideo) iEnd++;
    if (bVideo != MARK_NONE) {
      if (bVideo != bColors) {
        if (bVideo == MARK_REVERSE) {
          TermReverseColors();
        } else {
          TermNormalColors();
        }
        bColors = bVideo;
      }
      TextOut(hdcTerm, xMargin + iCol * cxChar, yMargin + iRow * cyLine,
              &achScreen[iRow][iCol], iEnd - iCol);
    }
    iCol = iEnd;
  }
  memset(abMarked[iRow], MARK_NONE, SCREEN_COLS);
}

}  // namespace

void TermDrawCells(short x, short y, short iRow, short iCol, short n) {
  if (!fInBatch) {
    TextOut(hdcTerm, x, y, &achScreen[iRow][iCol], n);
    return;
  }
  memset(&abMarked[iRow][iCol], MARK_NORMAL + fReverse, n);
  dwMarkedRows |= 1u << iRow;
}

void TermDrawClear() {
  if (!fInBatch) {
    ImmediateClear();
    return;
  }
  // Cells the clear leaves partly showing are drawn before it, as they
  // were; the rest it hides.
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++) {
    if ((dwMarkedRows >> iRow & 1) && !ClearCovers(iRow)) {
      TermDrawMarked();
      break;
    }
  }
  TermForgetMarked();
  fClearMarked = true;
}

void TermDrawMarked() {
  BYTE bColors = MARK_NONE;
  if (fClearMarked) {
    TermNormalColors();
    bColors = MARK_NORMAL;
    ImmediateClear();
    fClearMarked = false;
  }
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++)
    if (dwMarkedRows >> iRow & 1) DrawRow(iRow, bColors);
  dwMarkedRows = 0;
}

void TermForgetMarked() {
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++)
    if (dwMarkedRows >> iRow & 1)
      memset(abMarked[iRow], MARK_NONE, SCREEN_COLS);
  dwMarkedRows = 0;
  fClearMarked = false;
}

void TermBeginBatch() {
  crText = GetTextColor(hdcTerm);
  crBk = GetBkColor(hdcTerm);
  fInBatch = true;
}

void TermEndBatch() {
  TermDrawMarked();
  fInBatch = false;
  TermNormalColors();
}
