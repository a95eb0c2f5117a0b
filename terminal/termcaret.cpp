// The caret of the terminal window, on the cursor's cell.  Kept apart from
// the interpreter, which draws through GDI alone.
#include "app/globals.h"
#include "terminal/termscreen.h"

void TermSetCaretPos() {
  SetCaretPos(xMargin + nCol * cxChar,
              yMargin + nRow * cyLine + cyLine - CARET_HEIGHT);
}
