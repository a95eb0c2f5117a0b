// Reading the program's text files: the list file and the item files.
#pragma once

#include <windows.h>

// Both files must be shorter than this.
constexpr LONG MAX_FILE_BYTES = 24000;

// Caption of the file messages: the application name, set at start-up.
extern char szAppName[];

// Shows "format with one %s" filled with the file name, at most 65
// characters, in a box owned by hWndOwner.
void ShowFileMessage(HWND hWndOwner, LPCSTR pszFormat, LPCSTR pszName);

// Copies the text of the file named into a movable block one byte longer
// than the text, so the data ends in a zero.  A text at the limit or over,
// or no memory, shows the file's message, owned by hWndOwner, and gives 0.
HANDLE TextBlock(HWND hWndOwner, LPCSTR pszName, LPCSTR pText, LONG cbText);

// Reads the file to its end and gives its TextBlock, with the text's length
// in *pcbData.  On failure shows the file's message and returns 0.
HANDLE LoadTextFile(HWND hWndOwner, LPCSTR pszName, LONG* pcbData);

// What the readers of the list and the items take their text from:
// LoadTextFile, or, under the fuzzer, text held in memory.
using TextSource = HANDLE (*)(HWND hWndOwner, LPCSTR pszName, LONG* pcbData);
