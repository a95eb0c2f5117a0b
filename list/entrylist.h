// The conference list, read once from CONTACT.LST at start-up.
#pragma once

#include <windows.h>

constexpr int MAX_ENTRIES = 99;

extern PSTR apszEntries[MAX_ENTRIES];
extern short nEntries;

int LoadEntryList(HWND hWndOwner);
