// Program-wide state shared by the program's folders.  State that belongs
// to one folder is declared in that folder's header.
#pragma once

#include <windows.h>

// Text metrics of the system font, measured once at start-up.
extern short cxChar;
extern short cyLine;
extern short xMargin;
extern short yMargin;

// Normal text and background colours, taken from a device context at the
// start of each paint and of each terminal tick that processes bytes.
extern DWORD crText;
extern DWORD crBk;

extern HANDLE hInst;
extern HWND hWndMain;

// The serial device id from OpenComm; negative when opening failed.
extern int nCid;

extern short nViewWindows;
extern short nTermWindows;

// Selection marks of the list entries, one byte per entry index.
extern BYTE afSelected[100];
