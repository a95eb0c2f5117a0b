// Item files: the text a viewer shows for a list entry.
#pragma once

#include <windows.h>

#include "app/textfile.h"

// Room for an 8.3 name and its terminating zero.
constexpr int ITEM_NAME_SIZE = 13;

// Lines to scroll the viewer down, from the first line of the last item.
extern short nScrollLines;

void ItemFileName(LPCSTR pszEntry, LPSTR szName);
// Shows the item of entry iEntry in the edit control; 0, after a box, when
// its file cannot be read.
int LoadItemFile(HWND hWndOwner, HWND hWndEdit, int iEntry);
int LoadItemFileFrom(TextSource pfnSource, HWND hWndOwner, HWND hWndEdit,
                     int iEntry);
