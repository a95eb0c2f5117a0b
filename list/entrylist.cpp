#include "list/entrylist.h"

#include <cstring>

#include "app/textfile.h"

PSTR apszEntries[MAX_ENTRIES];
short nEntries;

static const char szListFile[] = "CONTACT.LST";

// Makes an entry of the line; fails, writing nothing, when no block is left.
static BOOL AddEntry(LPCSTR pLine, int cbLine) {
  HANDLE hEntry = LocalAlloc(LMEM_FIXED, (WORD)(cbLine + 2));
  PSTR pszEntry = hEntry ? LocalLock(hEntry) : NULL;
  if (!pszEntry) return FALSE;
  memcpy(pszEntry, pLine, cbLine + 1);
  apszEntries[nEntries++] = pszEntry;
  return TRUE;
}

// Splits the zero-terminated data into lines ending in CR or a zero byte.
// The byte after the end (normally LF) is skipped unseen, and a line that
// would start at the last byte or beyond is not made.
static void SplitEntries(LPSTR pData, LONG cbData) {
  LPSTR pLine = pData;
  while (nEntries < MAX_ENTRIES) {
    LPSTR pEnd = pLine;
    while (*pEnd != '\r' && *pEnd != 0) pEnd++;
    *pEnd = 0;
    if (!AddEntry(pLine, (int)(pEnd - pLine))) return;
    pLine = pEnd + 2;
    if (pLine - pData >= cbData - 1) return;
  }
}

int LoadEntryList(HWND hWndOwner) {
  return LoadEntryListFrom(LoadTextFile, hWndOwner);
}

int LoadEntryListFrom(TextSource pfnSource, HWND hWndOwner) {
  LONG cbData;
  HANDLE hData = pfnSource(hWndOwner, szListFile, &cbData);
  if (!hData) return 0;
  SplitEntries(GlobalLock(hData), cbData);
  GlobalUnlock(hData);
  GlobalFree(hData);
  return 1;
}
