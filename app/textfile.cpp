#include "app/textfile.h"

#include <cstdio>
#include <cstring>
#include <memory>

char szAppName[10];

void ShowFileMessage(HWND hWndOwner, LPCSTR pszFormat, LPCSTR pszName) {
  char szMsg[66];
  snprintf(szMsg, sizeof szMsg, pszFormat, pszName);
  MessageBox(hWndOwner, szMsg, szAppName, MB_ICONEXCLAMATION);
}

HANDLE TextBlock(HWND hWndOwner, LPCSTR pszName, LPCSTR pText, LONG cbText) {
  if (cbText >= MAX_FILE_BYTES) {
    ShowFileMessage(hWndOwner, "File %s is too large.", pszName);
    return 0;
  }
  HANDLE hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cbText + 1);
  if (!hData) {
    ShowFileMessage(hWndOwner, "Cannot allocate memory for %s", pszName);
    return 0;
  }
  // An empty text may come without storage.
  if (cbText > 0) {
    memcpy(GlobalLock(hData), pText, (size_t)cbText);
    GlobalUnlock(hData);
  }
  return hData;
}

HANDLE LoadTextFile(HWND hWndOwner, LPCSTR pszName, LONG* pcbData) {
  OFSTRUCT of;
  int hFile = OpenFile(pszName, &of, OF_READ);
  if (hFile < 0) {
    ShowFileMessage(hWndOwner, "Cannot open file %s", pszName);
    return 0;
  }
  // A file holds what reading it gives, whatever size it states: files of
  // /proc state none and those of /sys a page.  Reading up to the limit,
  // not the stated size, also catches a file that grew since.
  std::unique_ptr<char[]> pFile(new char[MAX_FILE_BYTES]);
  WORD cbRead = _lread(hFile, pFile.get(), (WORD)MAX_FILE_BYTES);
  _lclose(hFile);
  if (cbRead == 0xFFFF) {
    // A read error is no text at all, not an empty one.
    ShowFileMessage(hWndOwner, "Cannot open file %s", pszName);
    return 0;
  }
  HANDLE hData = TextBlock(hWndOwner, pszName, pFile.get(), cbRead);
  if (hData) *pcbData = cbRead;
  return hData;
}
