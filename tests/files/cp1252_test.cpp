/*
 * Checks conversion between Windows-1252 bytes and UTF-8 in both directions. A table covers single
 * characters and malformed sequences, a loop covers the bytes 1 to 255, and whole strings cover
 * mixed text. A result of 0 means that the input has no byte.
 */
#include "charset/cp1252.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
  const char* utf8;
  BYTE ch;
};

// GoogleTest finds this by argument-dependent lookup and shows the text in failure messages
// instead of the struct's raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.utf8));
}

class Utf8ToCp1252 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp1252, FirstCharacter) {
  EXPECT_EQ(wpl::Cp1252FromUtf8(GetParam().utf8), GetParam().ch);
}

// U+0081 maps to its own value, but U+0080 gives 0, since byte 0x80 is the euro sign.
INSTANTIATE_TEST_SUITE_P(
    Values, Utf8ToCp1252,
    testing::Values(Utf8Case{"a", 'a'}, Utf8Case{"ab", 'a'},
                    Utf8Case{"\xC3\xA9", 0xE9},            // e acute
                    Utf8Case{"\xC2\xA0", 0xA0},            // no-break space
                    Utf8Case{"\xC3\xBF", 0xFF},            // y diaeresis
                    Utf8Case{"\xE2\x82\xAC", 0x80},        // euro sign
                    Utf8Case{"\xE2\x80\x9C", 0x93},        // left quote
                    Utf8Case{"\xC5\xB8", 0x9F},            // Y diaeresis
                    Utf8Case{"\xC2\x81", 0x81},            // undefined byte
                    Utf8Case{"\xC2\x80", 0},               // C1 without byte
                    Utf8Case{"\xE4\xB8\xAD", 0},           // CJK: no byte
                    Utf8Case{"\xF0\x9F\x98\x80", 0},       // emoji: no byte
                    Utf8Case{"", 0}, Utf8Case{"\xC3", 0},  // truncated
                    Utf8Case{"\xC3(", 0},                  // bad continuation
                    Utf8Case{"\xC1\xA1", 0},               // overlong 'a'
                    Utf8Case{"\xED\xA0\x80", 0},           // surrogate
                    Utf8Case{"\xFF", 0}));

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
  // Starts at 1, as 0 is the answer for no byte. Byte 0x80 becomes E2 82 AC and must come back as
  // 0x80.
  for (int b = 1; b < 256; ++b) {
    char32_t cp = wpl::UnicodeFromAnsi(static_cast<unsigned char>(b));
    EXPECT_EQ(wpl::Cp1252FromCodePoint(cp), b) << "byte " << b;
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(wpl::Cp1252FromUtf8(wpl::Utf8FromCp1252(one)), b) << "byte " << b;
  }
}

TEST(Cp1252, Utf8TextLeavesOutWhatHasNoByte) {
  // The literal is split because \xFF followed directly by b would be read as one longer hex
  // escape.
  EXPECT_EQ(wpl::Cp1252FromUtf8Text("a\xC3\xA9\xE4\xB8\xAD\xFF"
                                    "b\xE2\x82\xAC"),
            "a\xE9"
            "b\x80");
  EXPECT_EQ(wpl::Cp1252FromUtf8Text(""), "");
}

TEST(Cp1252, TextToUtf8) {
  EXPECT_EQ(wpl::Utf8FromCp1252("caf\xE9 \x80 5"),
            "caf\xC3\xA9 \xE2\x82\xAC 5");
}

}  // namespace
