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

// The length of an open file; its position is left where it was.
LONG GetFileLength(int hFile);

// Reads the whole file into a zero-filled movable block one byte longer
// than the file, so the data ends in a zero.  On failure shows the file's
// message, owned by hWndOwner, and returns 0.
HANDLE LoadTextFile(HWND hWndOwner, LPCSTR pszName, LONG* pcbData);
