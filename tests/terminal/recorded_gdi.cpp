/*
 * Defines the drawing calls over one global record. The colour setters return the previous value,
 * as the platform's do, so code that saves and restores colours works.
 */
#include "recorded_gdi.h"

RecordedGdi recorded;

void ResetRecordedGdi(DWORD crTextNow, DWORD crBkNow) {
  // Replacing the whole record also returns the caret to -1, -1, meaning not set.
  recorded = RecordedGdi{};
  recorded.crText = crTextNow;
  recorded.crBk = crBkNow;
}

BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int nCount) {
  // Copies exactly nCount characters, so later changes to the caller's buffer don't alter the
  // record.
  recorded.textOuts.push_back(TextOutCall{hDC, x, y,
                                          std::string(lpString, nCount),
                                          recorded.crText, recorded.crBk});
  return TRUE;
}

DWORD SetTextColor(HDC, DWORD crColor) {
  DWORD crOld = recorded.crText;
  recorded.crText = crColor;
  return crOld;
}

DWORD SetBkColor(HDC, DWORD crColor) {
  DWORD crOld = recorded.crBk;
  recorded.crBk = crColor;
  return crOld;
}

DWORD GetTextColor(HDC) { return recorded.crText; }

DWORD GetBkColor(HDC) { return recorded.crBk; }

void SetCaretPos(int x, int y) {
  recorded.xCaretSet = x;
  recorded.yCaretSet = y;
}
