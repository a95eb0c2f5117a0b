#include "comm/commsettings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/zov1ids.h"

char szCommSettings[cchCommSettings];
WORD idPortButton;
WORD idParityButton;
char szSpeed[cchSpeed];

const char* ParseCommSettings(char* szSettings, WORD* pidPort, WORD* pidParity,
                              char (&szSpeedOut)[cchSpeed]) {
  for (char* p = szSettings; *p; p++) *p = (char)toupper((unsigned char)*p);

  const char* p = szSettings;
  while (*p == ' ') p++;
  if (strncmp(p, "COM", 3) != 0) return "Must be COM port";
  p += 3;
  if (*p == '1')
    *pidPort = IDD_COM1;
  else if (*p == '2')
    *pidPort = IDD_COM2;
  else
    return "COM port must be 1 or 2";

  // The digit and the separator after it, which is not looked at; a
  // string that ends at the digit has no separator to skip.
  p++;
  if (*p) p++;
  while (*p == ' ') p++;

  int cDigits = 0;
  while (isdigit((unsigned char)p[cDigits])) cDigits++;
  if (cDigits >= cchSpeed) {
    szSpeedOut[0] = '\0';
    return "COM speed too long";
  }
  memcpy(szSpeedOut, p, cDigits);
  szSpeedOut[cDigits] = '\0';
  if (cDigits == 0) return "Non-numeric COM speed";
  p += cDigits;

  while (isdigit((unsigned char)*p) || *p == ' ' || *p == ',') p++;
  // The parity letter alone chooses between 7/even and 8/none.
  if (*p == 'N')
    *pidParity = IDD_NONE8;
  else if (*p == 'E')
    *pidParity = IDD_EVEN7;
  else
    return "Bad parity";
  return NULL;
}

void FormatCommSettings(WORD idPort, WORD idParity, const char* szSpeedIn,
                        char (&szOut)[cchCommSettings]) {
  snprintf(szOut, sizeof szOut, "COM%c:%s,%s", idPort == IDD_COM1 ? '1' : '2',
           szSpeedIn, idParity == IDD_EVEN7 ? "e,7" : "n,8");
}
