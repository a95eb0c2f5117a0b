// The mnemonics menus and dialogs share: which character a text marks, and
// which typed characters choose it.
#include "user/core/mnemonic.h"

#include <gtest/gtest.h>

namespace {

using wpl::user::MnemonicMatches;
using wpl::user::MnemonicOf;

TEST(Mnemonic, MarkedCharacter) {
  struct Case {
    const char* text;
    char mnemonic;
  } cases[] = {
      {"&Yes", 'Y'},        {"E&xit", 'x'},   {"Fish && &Chips", 'C'},
      {"Fish && Chips", 0}, {"Trailing&", 0}, {"", 0},
      {"&A&B", 'A'},  // the first mark counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MnemonicOf(c.text), c.mnemonic) << c.text;
  }
}

TEST(Mnemonic, TypedCharacterInEitherCase) {
  struct Case {
    char mnemonic;
    char typed;
    bool match;
  } cases[] = {
      {'Y', 'y', true},        {'x', 'X', true},
      {'1', '1', true},        {'Y', 'n', false},
      {0, 0, false},           {'\xE9', '\xC9', true},  // e acute, E acute
      {'\x9A', '\x8A', true},                           // s caron, S caron
      {'\xFF', '\x9F', true},   // y diaeresis, Y diaeresis
      {'\xF7', '\xD7', false},  // division and multiplication signs
      {'@', '`', false},        // a case apart only in the letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MnemonicMatches(c.mnemonic, c.typed), c.match)
        << static_cast<int>(static_cast<unsigned char>(c.mnemonic)) << " / "
        << static_cast<int>(static_cast<unsigned char>(c.typed));
  }
}

}  // namespace
