// Stands in for the platform's drawing and caret calls in the interpreter's
// tests: every call is recorded with the colours the context had, so a test
// can compare the drawing with what it expects.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TextOutCall {
  HDC hdc;
  int x;
  int y;
  std::string text;
  DWORD crText;
  DWORD crBk;
  bool operator==(const TextOutCall&) const = default;
};

struct RecordedGdi {
  std::vector<TextOutCall> textOuts;
  DWORD crText = 0;
  DWORD crBk = 0;
  int xCaretSet = -1;
  int yCaretSet = -1;
};

// What the calls since the last ResetRecordedGdi did.
extern RecordedGdi recorded;

// Forgets the recorded calls and gives the context these colours.
void ResetRecordedGdi(DWORD crTextNow, DWORD crBkNow);
