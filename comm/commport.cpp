// Applying the settings to the port, and opening it at start-up.
#include <cstdio>
#include <cstring>

#include "app/globals.h"
#include "comm/commsettings.h"

DCB dcbComm;

int ApplyCommSettings(const char* szSettings) {
  int nResult = BuildCommDCB(szSettings, &dcbComm);
  if (nResult != 0) {
    char szText[40];
    snprintf(szText, sizeof szText, "BuildComm returned %d", nResult);
    // The caption names COM1 whatever port the string names.
    MessageBox(hWndMain, szText, "Error building COM1 DCB",
               MB_OK | MB_ICONEXCLAMATION);
    return nResult;
  }
  SetCommState(&dcbComm);
  return 0;
}

void InitCommPort() {
  strcpy(szCommSettings, "COM1:2400,e,7");
  const char* pszError = ParseCommSettings(szCommSettings, &idPortButton,
                                           &idParityButton, szSpeed);
  if (pszError) {
    char szCaption[64];
    snprintf(szCaption, sizeof szCaption, "Error parsing %s", szCommSettings);
    MessageBox(hWndMain, pszError, szCaption, MB_OK | MB_ICONEXCLAMATION);
  }

  // The device name is the first four characters of the settings.
  char szPort[5];
  snprintf(szPort, sizeof szPort, "%.4s", szCommSettings);
  nCid = OpenComm(szPort, 1024, 1024);
  if (nCid < 0) {
    char szText[40];
    snprintf(szText, sizeof szText, "OpenComm returned %d", nCid);
    MessageBox(hWndMain, szText, "Error opening COM1",
               MB_OK | MB_ICONEXCLAMATION);
  } else {
    ApplyCommSettings(szCommSettings);
  }
}
