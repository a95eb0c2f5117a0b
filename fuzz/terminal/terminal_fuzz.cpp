// Host bytes through the terminal's interpreter, one timer tick per byte, on
// the headless terminal's memory DC.  After every byte the screen model must
// still be what the interpreter promises: the cursor on a cell of the screen,
// the caret's pixels derived from it, every row still a string of 80
// characters, the parameter index within its slots.
#include <cstdint>
#include <string_view>

#include "app/globals.h"
#include "fuzz/finding.h"
#include "headless_terminal.h"
#include "terminal/termscreen.h"

namespace {

[[noreturn]] void Broken(const char* what, size_t iByte) {
  Finding("%s after byte %zu", what, iByte);
}

bool KnownState(const STATEENTRY* p) {
  return p == ST_GROUND || p == ST_ESCAPE || p == ST_CSI || p == ST_NUMBER ||
         p == ST_PARAM;
}

void Check(BYTE ch, size_t iByte) {
  if (nRow < 0 || nRow >= SCREEN_ROWS) Broken("row off the screen", iByte);
  if (nCol < 0 || nCol >= SCREEN_COLS) Broken("column off the screen", iByte);
  if (xCaret != xMargin + nCol * cxChar) Broken("xCaret", iByte);
  if (yCaret != yMargin + nRow * cyLine) Broken("yCaret", iByte);
  if (iParam < 0 || iParam > NUM_PARAMS) Broken("iParam", iByte);
  if (fReverse != 0 && fReverse != 1) Broken("fReverse", iByte);
  if (!KnownState(pState)) Broken("pState", iByte);
  if (chLast != ch) Broken("chLast", iByte);
  for (const auto& row : achScreen)
    if (row[SCREEN_COLS] != 0) Broken("a row lost its terminating zero", iByte);
}

// Only printable bytes and the control bytes drawn as characters are stored;
// NUL and DEL never are.  Checked once an input is through, as scanning
// every cell after every byte would cost more than the interpreter.
void CheckCells(size_t size) {
  for (const auto& row : achScreen)
    for (int iCol = 0; iCol < SCREEN_COLS; iCol++) {
      BYTE b = (BYTE)row[iCol];
      if (b == 0 || b >= 0x7F) Broken("a cell holds NUL, DEL or 8 bits", size);
    }
}

// One terminal for the whole run: making its surface costs far more than an
// input.  Each input starts from the start-up screen model; the pixels left
// by earlier inputs do not matter to the model.
HeadlessTerminal* pTerm;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pTerm = new HeadlessTerminal;
  if (!pTerm->IsOpen()) Finding("the headless terminal has no memory DC");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TermResetScreen();
  for (size_t i = 0; i < size; i++) {
    char ch = (char)data[i];
    pTerm->Feed(std::string_view(&ch, 1));
    Check((BYTE)(data[i] & 0x7F), i);
  }
  CheckCells(size);
  return 0;
}
