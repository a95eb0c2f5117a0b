#include "app/textfile.h"

#include <cstdio>

char szAppName[10];

void ShowFileMessage(HWND hWndOwner, LPCSTR pszFormat, LPCSTR pszName) {
  char szMsg[66];
  snprintf(szMsg, sizeof szMsg, pszFormat, pszName);
  MessageBox(hWndOwner, szMsg, szAppName, MB_ICONEXCLAMATION);
}

LONG GetFileLength(int hFile) {
  LONG lHere = _llseek(hFile, 0L, 1);
  LONG lEnd = _llseek(hFile, 0L, 2);
  _llseek(hFile, lHere, 0);
  return lEnd;
}

HANDLE LoadTextFile(HWND hWndOwner, LPCSTR pszName, LONG* pcbData) {
  OFSTRUCT of;
  int hFile = OpenFile(pszName, &of, OF_READ);
  if (hFile < 0) {
    ShowFileMessage(hWndOwner, "Cannot open file %s", pszName);
    return 0;
  }
  LONG cbFile = GetFileLength(hFile);
  if (cbFile < 0) {
    _lclose(hFile);
    ShowFileMessage(hWndOwner, "Cannot open file %s", pszName);
    return 0;
  }
  if (cbFile >= MAX_FILE_BYTES) {
    _lclose(hFile);
    ShowFileMessage(hWndOwner, "File %s is too large.", pszName);
    return 0;
  }
  HANDLE hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cbFile + 1);
  if (!hData) {
    _lclose(hFile);
    ShowFileMessage(hWndOwner, "Cannot allocate memory for %s", pszName);
    return 0;
  }
  LPSTR pData = GlobalLock(hData);
  WORD cbRead = _lread(hFile, pData, (WORD)cbFile);
  _lclose(hFile);
  GlobalUnlock(hData);
  if (cbRead == 0xFFFF) {
    // A read error is no text at all, not an empty one.
    GlobalFree(hData);
    ShowFileMessage(hWndOwner, "Cannot open file %s", pszName);
    return 0;
  }
  *pcbData = cbFile;
  return hData;
}
