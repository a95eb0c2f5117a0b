// Windows-1252, the character set of the program's bytes, to and from the
// UTF-8 text of the host system (keyboard text, probe answers).
#pragma once

#include <string>
#include <string_view>

#include "windows.h"

namespace wpl {

// The Windows-1252 byte of a Unicode code point, 0 when it has none (the
// other way is gdi::UnicodeFromAnsi).
BYTE Cp1252FromCodePoint(char32_t cp);

// The first character of UTF-8 text as a Windows-1252 byte; 0 when the text
// is empty, malformed or its first character has no byte.
BYTE Cp1252FromUtf8(std::string_view utf8);
// UTF-8 text as Windows-1252 bytes; characters without a byte and malformed
// sequences become chMissing, or are left out when it is 0.
std::string Cp1252FromUtf8Text(std::string_view utf8, char chMissing = 0);
// UTF-16 text of resource templates as Windows-1252 bytes; a character
// without a byte becomes '?'.
std::string Cp1252FromUtf16(const std::u16string& utf16);
// Windows-1252 bytes as UTF-8.
std::string Utf8FromCp1252(std::string_view bytes);

}  // namespace wpl
