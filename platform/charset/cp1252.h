// Windows-1252, the character set of the program's bytes, to and from the
// Unicode of the host system (glyphs, keyboard text, file names, probe
// answers).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "windows.h"

namespace wpl {

// The code point of a byte.  The five bytes 1252 leaves undefined map to the
// C1 control of the same value, as Windows maps them.
char32_t UnicodeFromAnsi(unsigned char c);
// The Windows-1252 byte of a Unicode code point, 0 when it has none.
BYTE Cp1252FromCodePoint(char32_t cp);

// The first character of UTF-8 text as a Windows-1252 byte; 0 when the text
// is empty, malformed or its first character has no byte.
BYTE Cp1252FromUtf8(std::string_view utf8);
// UTF-8 text as Windows-1252 bytes; characters without a byte and malformed
// sequences become chMissing, or are left out when it is 0.
std::string Cp1252FromUtf8Text(std::string_view utf8, char chMissing = 0);
// UTF-8 text as Windows-1252 bytes when every character has one; nothing
// for malformed text or a character without a byte.
std::optional<std::string> Cp1252FromUtf8Exact(std::string_view utf8);
// UTF-16 text of resource templates as Windows-1252 bytes; a character
// without a byte becomes '?'.
std::string Cp1252FromUtf16(const std::u16string& utf16);
// Windows-1252 bytes as UTF-8.
std::string Utf8FromCp1252(std::string_view bytes);

}  // namespace wpl
