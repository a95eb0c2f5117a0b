#include "terminal/termscreen.h"

#include <cstring>

#include "app/globals.h"

char achScreen[SCREEN_ROWS][SCREEN_COLS + 1];
short nRow;
short nCol;
short xCaret;
short yCaret;
short anParams[NUM_PARAMS];
short iParam;
short fReverse;
BYTE chLast;
HDC hdcTerm;

constexpr BYTE CH_ESC = 0x1B;
constexpr BYTE CH_CR = 0x0D;
constexpr BYTE CH_LF = 0x0A;
constexpr BYTE CH_BS = 0x08;
constexpr BYTE CH_DEL = 0x7F;
constexpr BYTE CH_DEFAULT = 0;

constexpr STATEENTRY ST_GROUND[] = {
    {CH_ESC, ACT_START_ESC, ST_ESCAPE}, {CH_CR, ACT_CR, ST_GROUND},
    {CH_LF, ACT_LF, ST_GROUND},         {CH_BS, ACT_LEFT, ST_GROUND},
    {CH_DEFAULT, ACT_PRINT, ST_GROUND},
};

constexpr STATEENTRY ST_ESCAPE[] = {
    {CH_ESC, DO_NOTHING, ST_ESCAPE},
    {'[', DO_NOTHING, ST_CSI},
    {CH_DEFAULT, DO_NOTHING, ST_GROUND},
};

constexpr STATEENTRY ST_CSI[] = {
    {CH_DIGIT, ACT_START_NUM, ST_NUMBER}, {'J', ACT_CLEAR, ST_GROUND},
    {'f', ACT_GO_TO, ST_GROUND},          {'K', ACT_ERASE_EOL, ST_GROUND},
    {'C', ACT_RIGHT, ST_GROUND},          {'A', ACT_UP, ST_GROUND},
    {'m', ACT_ATTRIB, ST_GROUND},         {CH_DEFAULT, DO_NOTHING, ST_GROUND},
};

constexpr STATEENTRY ST_NUMBER[] = {
    {CH_DIGIT, ACT_ADD_UP, ST_NUMBER},   {'H', ACT_GO_TO, ST_GROUND},
    {'f', ACT_GO_TO, ST_GROUND},         {'J', ACT_CLEAR, ST_GROUND},
    {'m', ACT_ATTRIB, ST_GROUND},        {';', ACT_NEXT_NUM, ST_PARAM},
    {CH_DEFAULT, DO_NOTHING, ST_GROUND},
};

constexpr STATEENTRY ST_PARAM[] = {
    {CH_DIGIT, ACT_START_NUM, ST_NUMBER},
    {CH_DEFAULT, DO_NOTHING, ST_GROUND},
};

const STATEENTRY* pState = ST_GROUND;

void TermInitScreen() {
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++) {
    memset(achScreen[iRow], ' ', SCREEN_COLS);
    achScreen[iRow][SCREEN_COLS] = 0;
  }
}

BYTE ClassifyChar(BYTE ch) { return (ch >= '0' && ch <= '9') ? CH_DIGIT : ch; }

void TermReverseColors() {
  SetTextColor(hdcTerm, crBk);
  SetBkColor(hdcTerm, crText);
}

void TermNormalColors() {
  SetTextColor(hdcTerm, crText);
  SetBkColor(hdcTerm, crBk);
}

static void MoveCaret() {
  xCaret = xMargin + nCol * cxChar;
  yCaret = yMargin + nRow * cyLine;
}

// Parameters past the tenth are read but not kept: iParam stops at
// NUM_PARAMS, which no store reaches.
static void StoreParam(short nValue) {
  if (iParam < NUM_PARAMS) anParams[iParam] = nValue;
}

static void EraseRowTail() {
  memset(&achScreen[nRow][nCol], ' ', SCREEN_COLS - nCol);
  TextOut(hdcTerm, xCaret, yCaret, &achScreen[nRow][nCol], SCREEN_COLS - nCol);
}

// Positions past the last row or column are clamped to it, so the cursor
// always addresses a cell of the screen.
static void GoTo() {
  nRow = anParams[0] > 0 ? anParams[0] - 1 : 0;
  nCol = anParams[1] > 0 ? anParams[1] - 1 : 0;
  if (nRow > SCREEN_ROWS - 1) nRow = SCREEN_ROWS - 1;
  if (nCol > SCREEN_COLS - 1) nCol = SCREEN_COLS - 1;
  MoveCaret();
}

static void LineFeed() {
  nRow++;
  yCaret += cyLine;
  if (nRow >= SCREEN_ROWS - 1) {
    nRow = 0;
    yCaret = yMargin;
  }
  if (chLast == CH_CR) EraseRowTail();
}

// There is no wrap: at the last column the cursor stays put, and the next
// character replaces the one there.
static void Print(BYTE ch) {
  if (ch == 0 || ch == CH_DEL) return;
  achScreen[nRow][nCol] = (char)ch;
  TextOut(hdcTerm, xCaret, yCaret, &achScreen[nRow][nCol], 1);
  if (nCol < SCREEN_COLS - 1) {
    xCaret += cxChar;
    nCol++;
  }
}

// The blank rows are drawn from the window's top edge, not from yMargin.
static void ClearScreen() {
  fReverse = 0;
  TermNormalColors();
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++) {
    memset(achScreen[iRow], ' ', SCREEN_COLS);
    TextOut(hdcTerm, xMargin, iRow * cyLine, achScreen[iRow], SCREEN_COLS);
  }
  nRow = 0;
  nCol = 0;
  xCaret = xMargin;
  yCaret = yMargin;
}

static void CursorUp() {
  nRow--;
  yCaret -= cyLine;
  if (nRow < 0) {
    nRow = SCREEN_ROWS - 1;
    yCaret = (SCREEN_ROWS - 1) * cyLine + yMargin;
  }
}

static void SetAttribute() {
  if (anParams[0] > 0) {
    fReverse = 1;
    TermReverseColors();
  } else {
    fReverse = 0;
    TermNormalColors();
  }
}

static void RunAction(BYTE bAction, BYTE ch) {
  switch (bAction) {
    case DO_NOTHING:
      break;
    case ACT_START_NUM:
      StoreParam(ch - '0');
      break;
    case ACT_ADD_UP:
      if (iParam < NUM_PARAMS)
        anParams[iParam] = (short)(anParams[iParam] * 10 + (ch - '0'));
      break;
    case ACT_NEXT_NUM:
      if (iParam < NUM_PARAMS) iParam++;
      StoreParam(-1);
      break;
    case ACT_GO_TO:
      GoTo();
      break;
    case ACT_START_ESC:
      anParams[0] = -1;
      anParams[1] = -1;
      iParam = 0;
      break;
    case ACT_CR:
      nCol = 0;
      xCaret = xMargin;
      break;
    case ACT_LF:
      LineFeed();
      break;
    case ACT_PRINT:
      Print(ch);
      break;
    case ACT_CLEAR:
      ClearScreen();
      break;
    case ACT_RIGHT:
      if (nCol < SCREEN_COLS - 1) {
        nCol++;
        xCaret += cxChar;
      }
      break;
    case ACT_LEFT:
      if (nCol > 0) {
        nCol--;
        xCaret -= cxChar;
      }
      break;
    case ACT_UP:
      CursorUp();
      break;
    case ACT_ERASE_EOL:
      EraseRowTail();
      break;
    case ACT_ATTRIB:
      SetAttribute();
      break;
  }
}

void TermProcessChar(BYTE ch) {
  BYTE chClass = ClassifyChar(ch);
  const STATEENTRY* pEntry = pState;
  while (pEntry->chMatch != CH_DEFAULT && pEntry->chMatch != chClass) pEntry++;
  RunAction(pEntry->bAction, ch);
  pState = pEntry->pNext;
  chLast = ch;
}
