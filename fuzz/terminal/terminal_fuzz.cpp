// Host bytes through the terminal's interpreter, one timer tick per byte, on
// the headless terminal's memory DC.  After every byte the screen model must
// still keep what the interpreter promises (screen_invariants.h), and chLast
// must be the byte just fed.
#include <cstdint>
#include <string_view>

#include "fuzz/finding.h"
#include "headless_terminal.h"
#include "screen_invariants.h"
#include "terminal/termscreen.h"

namespace {

[[noreturn]] void Broken(const char* what, size_t iByte) {
  Finding("%s after byte %zu", what, iByte);
}

void Check(BYTE ch, size_t iByte) {
  if (const char* what = BrokenScreenInvariant()) Broken(what, iByte);
  if (chLast != ch) Broken("chLast", iByte);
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
