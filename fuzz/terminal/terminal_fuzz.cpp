// Host bytes through the terminal's interpreter, as one timer tick's batch
// on a null DC: the screen model is what is held here; the pixels, and how
// batches of every length draw, are termbatch's.  After every byte the screen
// model must still keep what the interpreter promises (screen_invariants.h),
// and chLast must be the byte just fed.  The checks are kept out of the
// coverage, so that only the interpreter's paths guide the fuzzer.
#include <cstdint>

#include "fuzz/finding.h"
#include "headless_terminal.h"
#include "screen_invariants.h"
#include "terminal/termbatch.h"
#include "terminal/termscreen.h"
#include "wpl/surface_dc.h"

namespace {

#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

[[noreturn]] NO_COVERAGE void Broken(const char* what, size_t iByte) {
  Finding("%s after byte %zu", what, iByte);
}

NO_COVERAGE void Check(BYTE ch, size_t iByte) {
  if (const char* what = BrokenScreenInvariant()) Broken(what, iByte);
  if (chLast != ch) Broken("chLast", iByte);
}

// Only printable bytes and the control bytes drawn as characters are stored;
// NUL and DEL never are.  Checked once an input is through, as scanning
// every cell after every byte would cost more than the interpreter.
NO_COVERAGE void CheckCells(size_t size) {
  for (const auto& row : achScreen)
    for (int iCol = 0; iCol < SCREEN_COLS; iCol++) {
      BYTE b = (BYTE)row[iCol];
      if (b == 0 || b >= 0x7F) Broken("a cell holds NUL, DEL or 8 bits", size);
    }
}

// The headless terminal measures the font the interpreter places cells by;
// its surface is not drawn on.
HeadlessTerminal* pTerm;
HDC hdcNull;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pTerm = new HeadlessTerminal;
  hdcNull = wpl::gdi::CreateNullDC();
  if (!pTerm->IsOpen() || !hdcNull) Finding("no DC for the terminal");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TermResetScreen();
  hdcTerm = hdcNull;
  TermBeginBatch();
  for (size_t i = 0; i < size; i++) {
    const BYTE ch = (BYTE)(data[i] & 0x7F);
    TermProcessChar(ch);
    Check(ch, i);
  }
  TermEndBatch();
  CheckCells(size);
  return 0;
}
