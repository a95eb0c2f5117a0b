/*
 * Converts text between Windows-1252 and Unicode, held as UTF-8 or UTF-16. UnicodeFromAnsi and
 * Cp1252FromCodePoint are the two directions for one character, both resting on kHigh, and the
 * string functions loop over them. A result of 0 from Cp1252FromCodePoint means no match, but
 * U+0000 gives it too; callers differ in whether they then substitute, drop or refuse.
 */
#include "charset/cp1252.h"

#include <array>

namespace wpl {
namespace {

// Indexed by the byte less 0x80; bytes outside 0x80 to 0x9F equal their code points and need no
// entry.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes the first UTF-8 sequence and its length; false for a malformed,
// overlong or surrogate sequence.
bool DecodeFirst(std::string_view s, char32_t* pCp, size_t* pLen) {
  // Empty input leaves *pLen unset; later failures leave it at 1, so a caller can step over one
  // bad byte.
  if (s.empty()) return false;
  *pLen = 1;
  auto b0 = static_cast<unsigned char>(s[0]);
  int len = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    *pCp = b0;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return false;
  }
  if (s.size() < static_cast<size_t>(len)) return false;
  for (int i = 1; i < len; ++i) {
    auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return false;
    // For E2 82 AC, cp goes from 0x02 to 0x82 and then to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length. C1 81 decodes to 0x41, below the 0x80 that two bytes require, so it is
  // refused as overlong.
  constexpr std::array<char32_t, 5> kMinForLength = {0, 0, 0x80, 0x800,
                                                     0x10000};
  if (cp < kMinForLength[len] || cp > 0x10FFFF ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return false;
  }
  *pCp = cp;
  *pLen = static_cast<size_t>(len);
  return true;
}

// Three bytes suffice, as the largest value UnicodeFromAnsi returns is 0x2122.
void AppendUtf8(std::string* pOut, char32_t cp) {
  if (cp < 0x80) {
    pOut->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    pOut->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    pOut->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    pOut->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    pOut->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    pOut->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

char32_t UnicodeFromAnsi(unsigned char c) {
  return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

BYTE Cp1252FromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<BYTE>(cp);
  // Searches the table in reverse: U+2122 is found at 0x99, while U+0080, which no byte maps to,
  // ends in 0.
  for (int b = 0x80; b < 0xA0; ++b) {
    if (UnicodeFromAnsi(static_cast<unsigned char>(b)) == cp) {
      return static_cast<BYTE>(b);
    }
  }
  return 0;
}

// Only the first character counts; whatever follows it is ignored.
BYTE Cp1252FromUtf8(std::string_view utf8) {
  char32_t cp = 0;
  size_t len = 0;
  if (!DecodeFirst(utf8, &cp, &len)) return 0;
  return Cp1252FromCodePoint(cp);
}

std::string Cp1252FromUtf8Text(std::string_view utf8, char chMissing) {
  std::string out;
  while (!utf8.empty()) {
    char32_t cp = 0;
    size_t len = 1;
    BYTE ch = DecodeFirst(utf8, &cp, &len) ? Cp1252FromCodePoint(cp) : 0;
    // A malformed sequence is replaced byte by byte, so it may give several chMissing; a chMissing
    // of 0 drops them instead.
    if (ch == 0) ch = static_cast<BYTE>(chMissing);
    if (ch != 0) out.push_back(static_cast<char>(ch));
    utf8.remove_prefix(len);
  }
  return out;
}

std::optional<std::string> Cp1252FromUtf8Exact(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t cp = 0;
    size_t len = 1;
    if (!DecodeFirst(utf8, &cp, &len)) return std::nullopt;
    BYTE ch = Cp1252FromCodePoint(cp);
    // This refuses U+0000 as well, since its byte equals the no-match value.
    if (ch == 0) return std::nullopt;
    out.push_back(static_cast<char>(ch));
    utf8.remove_prefix(len);
  }
  return out;
}

std::string Utf8FromCp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    AppendUtf8(&out, UnicodeFromAnsi(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string Cp1252FromUtf16(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size());
  // Surrogates are looked up singly, so a character beyond U+FFFF becomes two question marks.
  for (char16_t c : utf16) {
    BYTE b = Cp1252FromCodePoint(c);
    out += b != 0 ? static_cast<char>(b) : '?';
  }
  return out;
}

}  // namespace wpl
