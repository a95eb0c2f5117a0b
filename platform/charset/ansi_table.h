// The Windows ANSI character set (Windows-1252) as Unicode.
#pragma once

namespace wpl::gdi {

// The code point of a byte.  The five bytes 1252 leaves undefined map to the
// C1 control of the same value, as Windows maps them.
char32_t UnicodeFromAnsi(unsigned char c);

}  // namespace wpl::gdi
