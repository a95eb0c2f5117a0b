#include "list/listwnd.h"

#include <cstring>

#include "app/globals.h"
#include "list/entrylist.h"

short nRowsPerColumn;

// An entry shows its first 15 characters; a column is 17 wide, the last two
// being the gap to the next column.
constexpr short ENTRY_CHARS = 15;
constexpr short COLUMN_CHARS = 17;

static void SetMarkedColors(HDC hDC, BOOL fMarked) {
  SetTextColor(hDC, fMarked ? crBk : crText);
  SetBkColor(hDC, fMarked ? crText : crBk);
}

// Every entry is drawn 15 cells wide, blank-padded, so that each highlight
// is as wide as the longest.
static void DrawEntry(HDC hDC, short x, short y, LPCSTR pszEntry) {
  char achCell[ENTRY_CHARS];
  memset(achCell, ' ', sizeof achCell);
  size_t cch = strlen(pszEntry);
  memcpy(achCell, pszEntry, cch < sizeof achCell ? cch : sizeof achCell);
  TextOut(hDC, x, y, achCell, ENTRY_CHARS);
}

void PaintEntryList(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hDC = BeginPaint(hWnd, &ps);
  crText = GetTextColor(hDC);
  crBk = GetBkColor(hDC);
  RECT rcClient;
  GetClientRect(hWnd, &rcClient);

  nRowsPerColumn = 0;
  short x = xMargin;
  short y = yMargin;
  short iRow = 0;
  BOOL fMarked = FALSE;
  for (short i = 0; i < nEntries; i++) {
    if ((afSelected[i] != 0) != fMarked) {
      fMarked = !fMarked;
      SetMarkedColors(hDC, fMarked);
    }
    DrawEntry(hDC, x, y, apszEntries[i]);
    y += cyLine;
    iRow++;
    if (iRow > nRowsPerColumn) nRowsPerColumn = iRow;
    // The fit test comes after the entry, so a column holds at least one.
    if (y > rcClient.bottom - cyLine) {
      x += COLUMN_CHARS * cxChar;
      y = yMargin;
      iRow = 0;
      if (x > rcClient.right) break;
    }
  }
  SetMarkedColors(hDC, FALSE);
  EndPaint(hWnd, &ps);
}

void ToggleEntryAt(HWND hWnd, short x, short y) {
  if (y < yMargin || y >= yMargin + nRowsPerColumn * cyLine || x < xMargin)
    return;
  short cxColumn = COLUMN_CHARS * cxChar;
  if ((x - xMargin) % cxColumn >= ENTRY_CHARS * cxChar) return;
  short iRow = (y - yMargin) / cyLine;
  short iColumn = (x - xMargin) / cxColumn;
  short i = iColumn * nRowsPerColumn + iRow;
  if (i < nEntries) afSelected[i] = afSelected[i] ? 0 : 1;
  InvalidateRect(hWnd, NULL, FALSE);
}
