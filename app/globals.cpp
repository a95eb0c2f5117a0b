/*
 * Holds the shared state; nCid is negative until a device is opened.
 */
#include "app/globals.h"

short cxChar;
short cyLine;
short xMargin;
short yMargin;

DWORD crText;
DWORD crBk;

HANDLE hInst;
HWND hWndMain;

int nCid = -1;

short nViewWindows;
short nTermWindows;

BYTE afSelected[100];
