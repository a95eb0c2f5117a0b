// The numbers of SetDlgItemInt and GetDlgItemInt as text.
#pragma once

#include <string>

#include "windows.h"

namespace wpl::dlg {

// A 16-bit value as decimal text, read as signed when fSigned.
std::string FormatDlgInt(WORD value, bool fSigned);

// Decimal text as a 16-bit value: spaces around it are allowed, a '-' only
// when fSigned; anything else, no digit at all or a value out of range
// (-32768..32767 signed, 0..65535 unsigned) fails.
bool ParseDlgInt(const char* text, bool fSigned, WORD* pValue);

}  // namespace wpl::dlg
