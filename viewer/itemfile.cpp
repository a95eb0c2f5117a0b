#include "viewer/itemfile.h"

#include <cstring>

#include "app/textfile.h"
#include "list/entrylist.h"

short nScrollLines;

// Copies at most cchMax characters of the field at column iCol, stopping at
// a space or the end of the entry.
static LPSTR CopyField(LPSTR pOut, LPCSTR pszEntry, int iCol, int cchMax) {
  if ((int)strlen(pszEntry) <= iCol) return pOut;
  LPCSTR p = pszEntry + iCol;
  for (int i = 0; i < cchMax && p[i] && p[i] != ' '; i++) *pOut++ = p[i];
  return pOut;
}

void ItemFileName(LPCSTR pszEntry, LPSTR szName) {
  LPSTR p = CopyField(szName, pszEntry, 7, 8);
  *p++ = '.';
  p = CopyField(p, pszEntry, 0, 3);
  *p = 0;
}

// The list comes from outside: only a name in the current directory may be
// opened, never one that reaches another directory.
static BOOL IsBareName(LPCSTR pszName) {
  if (strchr(pszName, '/') || strchr(pszName, '\\')) return FALSE;
  return strcmp(pszName, ".") != 0 && strcmp(pszName, "..") != 0;
}

// The leading decimal number of the first line, in 16-bit arithmetic.
static short ReadScrollCount(LPCSTR p) {
  while (*p == ' ' || *p == '\t') p++;
  BOOL fNegative = *p == '-';
  if (*p == '+' || *p == '-') p++;
  WORD wValue = 0;
  while (*p >= '0' && *p <= '9') wValue = (WORD)(wValue * 10 + (*p++ - '0'));
  return (short)(fNegative ? (WORD)(0 - wValue) : wValue);
}

int LoadItemFile(HWND hWndOwner, HWND hWndEdit, int iEntry) {
  return LoadItemFileFrom(LoadTextFile, hWndOwner, hWndEdit, iEntry);
}

int LoadItemFileFrom(TextSource pfnSource, HWND hWndOwner, HWND hWndEdit,
                     int iEntry) {
  char szName[ITEM_NAME_SIZE];
  ItemFileName(apszEntries[iEntry], szName);
  if (!IsBareName(szName)) {
    ShowFileMessage(hWndOwner, "Cannot open file %s", szName);
    return 0;
  }
  LONG cbData;
  HANDLE hData = pfnSource(hWndOwner, szName, &cbData);
  if (!hData) return 0;
  LPSTR pData = GlobalLock(hData);
  nScrollLines = ReadScrollCount(pData);
  LPSTR pLf = (LPSTR)memchr(pData, '\n', cbData);
  SetWindowText(hWndEdit, pLf ? pLf + 1 : pData + cbData);
  GlobalUnlock(hData);
  GlobalFree(hData);
  return 1;
}
