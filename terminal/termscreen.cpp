#include "terminal/termscreen.h"

#include <cstring>

#include "app/globals.h"
#include "terminal/termbatch.h"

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

// The states' lists, one after another in one array so that a state's
// number follows from where pState points.
constexpr int GROUND = 0, ESCAPE = 5, CSI = 8, NUMBER = 16, PARAM = 23;
constexpr int NUM_ENTRIES = 25;

constexpr STATEENTRY aEntries[NUM_ENTRIES] = {
    // GROUND
    {CH_ESC, ACT_START_ESC, &aEntries[ESCAPE]},
    {CH_CR, ACT_CR, &aEntries[GROUND]},
    {CH_LF, ACT_LF, &aEntries[GROUND]},
    {CH_BS, ACT_LEFT, &aEntries[GROUND]},
    {CH_DEFAULT, ACT_PRINT, &aEntries[GROUND]},
    // ESCAPE
    {CH_ESC, DO_NOTHING, &aEntries[ESCAPE]},
    {'[', DO_NOTHING, &aEntries[CSI]},
    {CH_DEFAULT, DO_NOTHING, &aEntries[GROUND]},
    // CSI
    {CH_DIGIT, ACT_START_NUM, &aEntries[NUMBER]},
    {'J', ACT_CLEAR, &aEntries[GROUND]},
    {'f', ACT_GO_TO, &aEntries[GROUND]},
    {'K', ACT_ERASE_EOL, &aEntries[GROUND]},
    {'C', ACT_RIGHT, &aEntries[GROUND]},
    {'A', ACT_UP, &aEntries[GROUND]},
    {'m', ACT_ATTRIB, &aEntries[GROUND]},
    {CH_DEFAULT, DO_NOTHING, &aEntries[GROUND]},
    // NUMBER
    {CH_DIGIT, ACT_ADD_UP, &aEntries[NUMBER]},
    {'H', ACT_GO_TO, &aEntries[GROUND]},
    {'f', ACT_GO_TO, &aEntries[GROUND]},
    {'J', ACT_CLEAR, &aEntries[GROUND]},
    {'m', ACT_ATTRIB, &aEntries[GROUND]},
    {';', ACT_NEXT_NUM, &aEntries[PARAM]},
    {CH_DEFAULT, DO_NOTHING, &aEntries[GROUND]},
    // PARAM
    {CH_DIGIT, ACT_START_NUM, &aEntries[NUMBER]},
    {CH_DEFAULT, DO_NOTHING, &aEntries[GROUND]},
};

constexpr const STATEENTRY* ST_GROUND = &aEntries[GROUND];
constexpr const STATEENTRY* ST_ESCAPE = &aEntries[ESCAPE];
constexpr const STATEENTRY* ST_CSI = &aEntries[CSI];
constexpr const STATEENTRY* ST_NUMBER = &aEntries[NUMBER];
constexpr const STATEENTRY* ST_PARAM = &aEntries[PARAM];

// The entry the walk down a state's list stops at: the first that matches
// the byte's class, else the default that ends the list.
constexpr int WalkFrom(int iFirst, BYTE ch) {
  const BYTE chClass = ClassifyChar(ch);
  int i = iFirst;
  while (aEntries[i].chMatch != CH_DEFAULT && aEntries[i].chMatch != chClass)
    i++;
  return i;
}

// The rows of the index below, one a state, and where each state starts.
enum : int {
  ROW_GROUND,
  ROW_ESCAPE,
  ROW_CSI,
  ROW_NUMBER,
  ROW_PARAM,
  NUM_STATES
};
constexpr int aStateStarts[NUM_STATES] = {GROUND, ESCAPE, CSI, NUMBER, PARAM};

// The offsets above are typed by hand: each state must run from its start
// to the one default entry that ends it, right before the next state.
constexpr bool StatesLaidOut() {
  for (int iState = 0; iState < NUM_STATES; ++iState) {
    const int iEnd =
        iState + 1 < NUM_STATES ? aStateStarts[iState + 1] : NUM_ENTRIES;
    if (iEnd <= aStateStarts[iState]) return false;
    for (int i = aStateStarts[iState]; i < iEnd; ++i) {
      const bool fDefault = aEntries[i].chMatch == CH_DEFAULT;
      if (fDefault != (i == iEnd - 1) || aEntries[i].pNext == nullptr)
        return false;
    }
  }
  return true;
}
static_assert(StatesLaidOut(), "a state's offset or NUM_ENTRIES is off");

// The row of the state that starts at aEntries[iFirst]; every entry's next
// state is one of them.
constexpr int RowStartingAt(int iFirst) {
  int iRow = 0;
  while (aStateStarts[iRow] != iFirst) iRow++;
  return iRow;
}

// What a byte does in a state: the action of the entry the walk stops at,
// and the row of the state that follows.
struct STEP {
  BYTE bAction;
  BYTE bNextRow;
};

// For each state and byte value, the step the walk gives, so that a byte
// costs one look-up rather than a walk.
struct StepIndex {
  STEP aStep[NUM_STATES][256] = {};
  constexpr StepIndex() {
    for (int iState = 0; iState < NUM_STATES; iState++)
      for (int ch = 0; ch < 256; ch++) {
        const STATEENTRY& entry =
            aEntries[WalkFrom(aStateStarts[iState], (BYTE)ch)];
        aStep[iState][ch] = {
            entry.bAction, (BYTE)RowStartingAt((int)(entry.pNext - aEntries))};
      }
  }
};
constexpr StepIndex stepIndex;

const STATEENTRY* pState = ST_GROUND;

void TermInitScreen() {
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++) {
    memset(achScreen[iRow], ' ', SCREEN_COLS);
    achScreen[iRow][SCREEN_COLS] = 0;
  }
}

void TermResetScreen() {
  TermInitScreen();
  nRow = 0;
  nCol = 0;
  TermMoveCaret();
  fReverse = 0;
  chLast = 0;
  iParam = 0;
  pState = ST_GROUND;
  TermForgetMarked();
}

void TermReverseColors() {
  SetTextColor(hdcTerm, crBk);
  SetBkColor(hdcTerm, crText);
}

void TermNormalColors() {
  SetTextColor(hdcTerm, crText);
  SetBkColor(hdcTerm, crBk);
}

void TermMoveCaret() {
  xCaret = xMargin + nCol * cxChar;
  yCaret = yMargin + nRow * cyLine;
}

// Parameters past the tenth are read but not kept: iParam stops at
// NUM_PARAMS, which no store reaches.
static void StoreParam(short nValue) {
  if (iParam < NUM_PARAMS) anParams[iParam] = nValue;
}

// Not inlined: keeping its count across the memset would make every byte's
// dispatch save a register.
[[gnu::noinline]] static void EraseRowTail() {
  memset(&achScreen[nRow][nCol], ' ', SCREEN_COLS - nCol);
  TermDrawCells(xCaret, yCaret, nRow, nCol, SCREEN_COLS - nCol);
}

// Positions past the last row or column are clamped to it, so the cursor
// always addresses a cell of the screen.
static void GoTo() {
  nRow = anParams[0] > 0 ? anParams[0] - 1 : 0;
  nCol = anParams[1] > 0 ? anParams[1] - 1 : 0;
  if (nRow > SCREEN_ROWS - 1) nRow = SCREEN_ROWS - 1;
  if (nCol > SCREEN_COLS - 1) nCol = SCREEN_COLS - 1;
  TermMoveCaret();
}

// chPrev: the byte before the line feed.
static void LineFeed(BYTE chPrev) {
  nRow++;
  yCaret += cyLine;
  if (nRow >= SCREEN_ROWS - 1) {
    nRow = 0;
    yCaret = yMargin;
  }
  if (chPrev == CH_CR) EraseRowTail();
}

// There is no wrap: at the last column the cursor stays put, and the next
// character replaces the one there.  The cursor moves on before the
// character is drawn, so that the drawing is the last call.
static void Print(BYTE ch) {
  if (ch == 0 || ch == CH_DEL) return;
  achScreen[nRow][nCol] = (char)ch;
  const short x = xCaret, iCol = nCol;
  if (nCol < SCREEN_COLS - 1) {
    xCaret += cxChar;
    nCol++;
  }
  TermDrawCell(x, yCaret, nRow, iCol);
}

// The blank rows are drawn from the window's top edge, not from yMargin.
// The drawing goes first: within a batch it may draw marked cells, which it
// takes from the screen.  Not inlined: its loop would make every byte's
// dispatch save registers.
[[gnu::noinline]] static void ClearScreen() {
  TermSetVideo(0);
  TermDrawClear();
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++)
    memset(achScreen[iRow], ' ', SCREEN_COLS);
  nRow = 0;
  nCol = 0;
  TermMoveCaret();
}

static void CursorUp() {
  nRow--;
  yCaret -= cyLine;
  if (nRow < 0) {
    nRow = SCREEN_ROWS - 1;
    yCaret = (SCREEN_ROWS - 1) * cyLine + yMargin;
  }
}

static void SetAttribute() { TermSetVideo(anParams[0] > 0); }

// Every action but printing, which Act runs itself.  Inlined, so that a run
// of bytes dispatches each action with one jump of its own, without a call
// and a return around it.
[[gnu::always_inline]] static inline void RunAction(BYTE bAction, BYTE ch,
                                                    BYTE chPrev) {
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
      LineFeed(chPrev);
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

// The row of the state pState points at; the ground state, that of most
// bytes, is the one that falls straight through.
static int RowOf(const STATEENTRY* p) {
  if (p == ST_GROUND) [[likely]]
    return ROW_GROUND;
  if (p == ST_CSI) return ROW_CSI;
  if (p == ST_NUMBER) return ROW_NUMBER;
  if (p == ST_ESCAPE) return ROW_ESCAPE;
  return ROW_PARAM;
}

// The step of a byte in the state of row iRow.  Branches find the row's
// table (rather than arithmetic on iRow), so that the processor guesses it
// and starts the look-up before the previous byte's step has been loaded.
[[gnu::always_inline]] static inline STEP StepOf(int iRow, BYTE ch) {
  if (iRow == ROW_GROUND) [[likely]]
    return stepIndex.aStep[ROW_GROUND][ch];
  if (iRow == ROW_CSI) return stepIndex.aStep[ROW_CSI][ch];
  if (iRow == ROW_NUMBER) return stepIndex.aStep[ROW_NUMBER][ch];
  if (iRow == ROW_ESCAPE) return stepIndex.aStep[ROW_ESCAPE][ch];
  return stepIndex.aStep[ROW_PARAM][ch];
}

// Printing, the action of most bytes, is tested for first, which spares it
// the switch's indirect jump.
[[gnu::always_inline]] static inline void Act(BYTE bAction, BYTE ch,
                                              BYTE chPrev) {
  if (bAction == ACT_PRINT) [[likely]]
    Print(ch);
  else
    RunAction(bAction, ch, chPrev);
}

// The state and chLast move on before the action runs (no action reads
// them), so that the action is the last call.
void TermProcessChar(BYTE ch) {
  const STEP step = StepOf(RowOf(pState), ch);
  pState = &aEntries[aStateStarts[step.bNextRow]];
  const BYTE chPrev = chLast;
  chLast = ch;
  Act(step.bAction, ch, chPrev);
}

// The state's row and the byte before stay in registers for the whole run
// and are stored once at its end, which no action can tell from storing
// them a byte at a time.
void TermProcessBytes(const char* pch, int n) {
  int iRow = RowOf(pState);
  BYTE chPrev = chLast;
  for (int i = 0; i < n; i++) {
    const BYTE ch = (BYTE)(pch[i] & 0x7F);
    const STEP step = StepOf(iRow, ch);
    iRow = step.bNextRow;
    Act(step.bAction, ch, chPrev);
    chPrev = ch;
  }
  pState = &aEntries[aStateStarts[iRow]];
  chLast = chPrev;
}
