/*
 * Converts 16-bit values to decimal text and back; fSigned chooses how the same bits read, so
 * 0xFFFF is -1 or 65535.
 */
#include "user/dialogs/dialog_int.h"

namespace wpl::dlg {

std::string FormatDlgInt(WORD value, bool fSigned) {
  return fSigned ? std::to_string(static_cast<short>(value))
                 : std::to_string(value);
}

bool ParseDlgInt(const char* text, bool fSigned, WORD* pValue) {
  const char* p = text;
  while (*p == ' ') ++p;
  bool fNegative = false;
  if (*p == '-' && fSigned) {
    fNegative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  // An unsigned '-' was not skipped above, so it fails here, as does empty text.
  if (*p < '0' || *p > '9') return false;
  const long limit = fSigned ? (fNegative ? 32768 : 32767) : 65535;
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Tested after each digit, so a long number fails before value can overflow.
    if (value > limit) return false;
  }
  while (*p == ' ') ++p;
  if (*p != '\0') return false;
  *pValue = static_cast<WORD>(fNegative ? -value : value);
  return true;
}

}  // namespace wpl::dlg
