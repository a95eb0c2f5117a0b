// Procedure instances: the program's data needs no switching on this
// platform, so an instance is the procedure itself.
#include "windows.h"

FARPROC MakeProcInstance(FARPROC lpProc, HANDLE) { return lpProc; }

void FreeProcInstance(FARPROC) {}
