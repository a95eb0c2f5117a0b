// The conference list, read once from CONTACT.LST at start-up.
#pragma once

#include <windows.h>

#include "app/textfile.h"

constexpr int MAX_ENTRIES = 99;

extern PSTR apszEntries[MAX_ENTRIES];
extern short nEntries;

// Makes the entries of CONTACT.LST's lines; 0, after a box, when the file
// cannot be read.
int LoadEntryList(HWND hWndOwner);
int LoadEntryListFrom(TextSource pfnSource, HWND hWndOwner);
