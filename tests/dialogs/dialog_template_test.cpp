/*
 * Builds dialog templates byte by byte and checks what the parser makes of them. A small writer
 * appends words, strings and padding to a vector, and its methods return the writer so that calls
 * chain in the order of the binary layout. One sample with a font, two items and creation data
 * serves both the full read and the truncation test. Smaller templates cover absent parts and
 * malformed input, where the parser must return false and fill in an error text.
 */
#include "user/dialogs/dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using wpl::dlg::DialogTemplate;
using wpl::dlg::ParseDialogTemplate;

// Writes template bytes the way the resource compiler lays them out.
class Bytes {
 public:
  // Stores the low byte first, so 0xBEEF becomes EF BE.
  Bytes& Word(uint16_t w) {
    v.push_back(static_cast<uint8_t>(w));
    v.push_back(static_cast<uint8_t>(w >> 8));
    return *this;
  }
  Bytes& Dword(uint32_t d) { return Word(d & 0xFFFF).Word(d >> 16); }
  // Writes UTF-16 units followed by a zero word. An empty string is therefore a single zero word,
  // the same bytes as an absent menu or class.
  Bytes& Str(const std::u16string& s) {
    for (char16_t c : s) Word(c);
    return Word(0);
  }
  // The word 0xFFFF in place of a string's first character announces that a number follows instead
  // of a name.
  Bytes& Ordinal(uint16_t id) { return Word(0xFFFF).Word(id); }
  // Pads to a multiple of four counted from the start of the template. Items must begin on such a
  // boundary, so this goes before each one.
  Bytes& Align() {
    while (v.size() % 4) v.push_back(0);
    return *this;
  }
  std::vector<uint8_t> v;
};

// Two items: a predefined class by ordinal with an odd-length text (so the
// next item needs padding), and a class by name with an icon ordinal as its
// text and two bytes of creation data.
Bytes SampleTemplate() {
  Bytes b;
  // Style, extended style and item count. The count must match the items appended below.
  b.Dword(WS_POPUP | WS_CAPTION | DS_SETFONT).Dword(0).Word(2);
  b.Word(10).Word(27).Word(113).Word(0xFFF0);  // cy is negative on purpose
  b.Ordinal(7).Str(u"MyClass").Str(u"Caf\u00e9 \u20ac");
  // Point size and face name belong here only because the style has DS_SETFONT.
  b.Word(8).Str(u"Helv");
  b.Align();
  b.Dword(WS_CHILD | BS_DEFPUSHBUTTON).Dword(0);
  b.Word(13).Word(92).Word(31).Word(17).Word(IDOK);
  // Ordinal 0x80 is the predefined button class. The closing zero word says that there is no
  // creation data.
  b.Ordinal(0x80).Str(u"OK!").Word(0);
  b.Align();
  b.Dword(WS_CHILD | SS_ICON).Dword(0);
  b.Word(1).Word(2).Word(3).Word(4).Word(0xFFFF);
  // The word 2 is the length of the creation data in bytes and is not part of the data itself.
  b.Str(u"Static").Ordinal(42).Word(2).Word(0xBEEF);
  return b;
}

TEST(DialogTemplate, ReadsHeaderFontAndItems) {
  DialogTemplate t;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplate(SampleTemplate().v, &t, &error)) << error;
  EXPECT_EQ(t.style, DWORD(WS_POPUP | WS_CAPTION | DS_SETFONT));
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.cx, 113);
  // 0xFFF0 has to be read as a signed word, which gives -16.
  EXPECT_EQ(t.cy, -16);
  EXPECT_TRUE(t.menu.fOrdinal);
  EXPECT_EQ(t.menu.ordinal, 7);
  EXPECT_EQ(t.className.name, "MyClass");
  // The caption is converted from UTF-16 to one byte per character: U+00E9 becomes E9 and the euro
  // sign U+20AC becomes 80.
  EXPECT_EQ(t.caption, "Caf\xE9 \x80");  // Windows-1252
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.faceName, "Helv");
  ASSERT_EQ(t.items.size(), 2u);

  const auto& ok = t.items[0];
  EXPECT_EQ(ok.style, DWORD(WS_CHILD | BS_DEFPUSHBUTTON));
  EXPECT_EQ(ok.x, 13);
  EXPECT_EQ(ok.y, 92);
  EXPECT_EQ(ok.cx, 31);
  EXPECT_EQ(ok.cy, 17);
  EXPECT_EQ(ok.id, IDOK);
  EXPECT_EQ(ok.className, "button");
  EXPECT_EQ(ok.text, "OK!");
  EXPECT_TRUE(ok.creationData.empty());

  const auto& icon = t.items[1];
  EXPECT_EQ(icon.id, 0xFFFF);
  EXPECT_EQ(icon.className, "Static");
  // A text given as an ordinal is kept as a string with a number sign, so that one field serves
  // both forms.
  EXPECT_EQ(icon.text, "#42");
  EXPECT_EQ(icon.creationData, (std::vector<uint8_t>{0xEF, 0xBE}));
}

TEST(DialogTemplate, WithoutFontOrMenuOrItems) {
  Bytes b;
  // Without DS_SETFONT no point size or face name follows, and the template ends right after the
  // empty caption.
  b.Dword(WS_POPUP).Dword(0).Word(0).Word(0).Word(0).Word(5).Word(5);
  b.Word(0).Word(0).Str(u"");
  DialogTemplate t;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplate(b.v, &t, &error)) << error;
  EXPECT_TRUE(t.menu.Empty());
  EXPECT_TRUE(t.className.Empty());
  EXPECT_EQ(t.caption, "");
  EXPECT_TRUE(t.items.empty());
}

// The sample ends with the last byte of its creation data, so any shorter copy lacks something,
// from the empty one up to one byte less than the whole.
TEST(DialogTemplate, EveryTruncationIsRefused) {
  std::vector<uint8_t> full = SampleTemplate().v;
  for (size_t n = 0; n < full.size(); ++n) {
    // A copy of exactly n bytes, so reading past it is caught by the
    // address sanitizer as well.
    std::vector<uint8_t> part(full.begin(), full.begin() + n);
    DialogTemplate t;
    std::string error;
    EXPECT_FALSE(ParseDialogTemplate(part, &t, &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
}

TEST(DialogTemplate, RefusesMalformedTemplates) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* error;
  };
  Bytes unterminated;
  unterminated.Dword(WS_POPUP).Dword(0).Word(0).Word(0).Word(0).Word(5).Word(5);
  unterminated.Word(0).Word(0).Word('A').Word('B');
  Bytes oddTail = unterminated;
  // One more byte after whole characters: the parser must not read the second half of a word that
  // is not there.
  oddTail.v.push_back('C');
  Bytes badClass;
  badClass.Dword(WS_POPUP).Dword(0).Word(1).Word(0).Word(0).Word(5).Word(5);
  badClass.Word(0).Word(0).Word(0).Align();
  badClass.Dword(WS_CHILD).Dword(0).Word(0).Word(0).Word(1).Word(1).Word(3);
  // 0x90 lies outside the predefined class ordinals, which run from 0x80 to 0x85.
  badClass.Ordinal(0x90).Word(0).Word(0);
  Bytes extended;
  // A first word of 1 and a second of 0xFFFF mark the extended format, which is refused by name
  // and not misread as a style.
  extended.Word(1).Word(0xFFFF).Dword(0).Dword(0).Dword(0);
  Case cases[] = {
      {"caption without end", unterminated, "no end"},
      {"caption ending in half a character", oddTail, "no end"},
      {"unknown class ordinal", badClass, "unknown predefined control class"},
      {"extended template", extended, "extended"},
  };
  for (const Case& c : cases) {
    DialogTemplate t;
    std::string error;
    EXPECT_FALSE(ParseDialogTemplate(c.bytes.v, &t, &error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos)
        << c.name << ": " << error;
  }
}

}  // namespace
