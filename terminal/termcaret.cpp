// The caret of the terminal window, on the cursor's cell.  Kept apart from
// the interpreter, which draws through GDI alone.
#include "app/globals.h"
#include "terminal/termscreen.h"

constexpr short CARET_HEIGHT = 3;

// The caret is three pixel rows high and sits on the bottom of the cell.
void TermSetCaretPos() {
  SetCaretPos(xMargin + nCol * cxChar,
              yMargin + nRow * cyLine + cyLine - CARET_HEIGHT);
}
