/*
 * Implements the Windows string calls with the C library's own; lstrlen gives 0 for a null
 * pointer, and lstrcmpi compares without regard to case.
 */
#include <strings.h>

#include <cstring>

#include "windows.h"

int lstrlen(LPCSTR lpString) { return lpString ? (int)strlen(lpString) : 0; }

LPSTR lstrcpy(LPSTR lpString1, LPCSTR lpString2) {
  return strcpy(lpString1, lpString2);
}

LPSTR lstrcat(LPSTR lpString1, LPCSTR lpString2) {
  return strcat(lpString1, lpString2);
}

int lstrcmp(LPCSTR lpString1, LPCSTR lpString2) {
  return strcmp(lpString1, lpString2);
}

int lstrcmpi(LPCSTR lpString1, LPCSTR lpString2) {
  return strcasecmp(lpString1, lpString2);
}
