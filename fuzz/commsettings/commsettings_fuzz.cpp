// ParseCommSettings on any zero-terminated string, held in a block of exactly
// its size so that a read past the zero is caught, and FormatCommSettings of
// whatever the parse stored.  A string that parses must format to one that
// parses to the same port, parity and speed.
#include <cctype>
#include <cstring>
#include <memory>

#include "app/zov1ids.h"
#include "comm/commsettings.h"
#include "fuzz/finding.h"

namespace {

[[noreturn]] void Broken(const char* what, const char* szInput) {
  Finding("%s (input \"%s\")", what, szInput);
}

// The parse is allowed to leave the port and parity alone, but whatever it
// stored must be one of the button ids, and the speed a terminated run of at
// most five digits.
void CheckStored(WORD idPort, WORD idParity, const char (&szSpeedOut)[cchSpeed],
                 const char* szInput) {
  if (idPort != 0 && idPort != IDD_COM1 && idPort != IDD_COM2)
    Broken("port id", szInput);
  if (idParity != 0 && idParity != IDD_EVEN7 && idParity != IDD_NONE8)
    Broken("parity id", szInput);
  const void* pEnd = std::memchr(szSpeedOut, 0, cchSpeed);
  if (!pEnd) Broken("speed text not terminated", szInput);
  for (const char* p = szSpeedOut; p != pEnd; p++)
    if (!std::isdigit((unsigned char)*p)) Broken("speed not digits", szInput);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<char[]> szSettings(new char[size + 1]);
  std::memcpy(szSettings.get(), data, size);
  szSettings[size] = 0;
  std::unique_ptr<char[]> szOriginal(new char[size + 1]);
  std::memcpy(szOriginal.get(), szSettings.get(), size + 1);

  WORD idPort = 0, idParity = 0;
  char szSpeedOut[cchSpeed] = "";
  const char* pszError =
      ParseCommSettings(szSettings.get(), &idPort, &idParity, szSpeedOut);
  CheckStored(idPort, idParity, szSpeedOut, szOriginal.get());
  for (size_t i = 0; szOriginal[i]; i++)
    if (szSettings[i] != (char)std::toupper((unsigned char)szOriginal[i]))
      Broken("not upper-cased in place", szOriginal.get());

  char szFormatted[cchCommSettings];
  FormatCommSettings(idPort, idParity, szSpeedOut, szFormatted);
  if (!std::memchr(szFormatted, 0, sizeof szFormatted))
    Broken("formatted string not terminated", szOriginal.get());
  if (pszError) return 0;

  WORD idPort2 = 0, idParity2 = 0;
  char szSpeed2[cchSpeed] = "";
  if (ParseCommSettings(szFormatted, &idPort2, &idParity2, szSpeed2))
    Broken("formatted settings do not parse", szOriginal.get());
  if (idPort2 != idPort || idParity2 != idParity ||
      std::strcmp(szSpeed2, szSpeedOut) != 0)
    Broken("formatted settings parse to other values", szOriginal.get());
  return 0;
}
