// The terminal's character screen and the interpreter of the bytes the host
// sends.  All of it is program-wide and outlives the terminal window.
#pragma once

#include <windows.h>

constexpr short SCREEN_ROWS = 25;
constexpr short SCREEN_COLS = 80;
constexpr short NUM_PARAMS = 10;

// Each row holds 80 characters and a terminating zero, so that a row can be
// drawn as a string.
extern char achScreen[SCREEN_ROWS][SCREEN_COLS + 1];

// Cursor cell, and its top left corner in pixels within the window.
extern short nRow;
extern short nCol;
extern short xCaret;
extern short yCaret;

// Numeric parameters of the sequence being read; -1 marks one as absent.
extern short anParams[NUM_PARAMS];
extern short iParam;

extern short fReverse;
extern BYTE chLast;

// The context the interpreter draws on; set by the terminal window.
extern HDC hdcTerm;

// Actions of the state machine.
enum : BYTE {
  DO_NOTHING = 1,
  ACT_START_NUM = 2,
  ACT_ADD_UP = 3,
  ACT_NEXT_NUM = 4,
  ACT_GO_TO = 5,
  ACT_START_ESC = 6,
  ACT_CR = 7,
  ACT_LF = 8,
  ACT_PRINT = 9,
  ACT_CLEAR = 10,
  ACT_RIGHT = 11,
  ACT_LEFT = 12,
  ACT_UP = 13,
  ACT_ERASE_EOL = 15,
  ACT_ATTRIB = 16,
};

// What ClassifyChar gives for a decimal digit.
constexpr BYTE CH_DIGIT = 0x80;

// One entry of a state: a byte to match (CH_DIGIT for any digit, 0 for the
// default that ends the state's list), the action and the state that follows.
struct STATEENTRY {
  BYTE chMatch;
  BYTE bAction;
  const STATEENTRY* pNext;
};

// The states, each an ordered list of entries; pState always points at the
// first entry of one of them.
extern const STATEENTRY* const ST_GROUND;
extern const STATEENTRY* const ST_ESCAPE;
extern const STATEENTRY* const ST_CSI;
extern const STATEENTRY* const ST_NUMBER;
extern const STATEENTRY* const ST_PARAM;

extern const STATEENTRY* pState;

// Sets every row to 80 spaces; start-up calls it once.
void TermInitScreen();
// The screen, the cursor (with its caret position in pixels), the video
// mode and the interpreter as a new program has them, for tools and tests
// that run the interpreter again and again in one process.
void TermResetScreen();
constexpr BYTE ClassifyChar(BYTE ch) {
  return (ch >= '0' && ch <= '9') ? CH_DIGIT : ch;
}
void TermProcessChar(BYTE ch);
// Bytes as the line delivers them, each cut to its low 7 bits and processed
// as TermProcessChar would, in one call.
void TermProcessBytes(const char* pch, int n);
// Puts xCaret and yCaret on the cursor's cell.
void TermMoveCaret();
// The caret is three pixel rows high and sits on the bottom of the cell.
constexpr short CARET_HEIGHT = 3;
void TermSetCaretPos();
void TermReverseColors();
void TermNormalColors();
// A batch of host bytes drawn on hdcTerm starts by taking the context's
// colours as the normal ones; its end draws what changed (termbatch.h), in
// reverse video where the host asked for it, and leaves the context in the
// normal colours.  termbatch.cpp holds both.
void TermBeginBatch();
void TermEndBatch();
