/*
 * Checks the conversion between the text of a dialog field and a 16-bit number in both directions,
 * with the signed flag choosing the range: 0 to 65535 without it, -32768 to 32767 with it.
 */
#include "user/dialogs/dialog_int.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogInt, Parse) {
  struct Case {
    const char* text;
    bool fSigned;
    bool ok;
    WORD value;
  } cases[] = {
      {"2400", false, true, 2400},   {"  300  ", false, true, 300},
      {"65535", false, true, 65535}, {"65536", false, false, 0},
      {"-1", false, false, 0},       {"-32768", true, true, 0x8000},
      {"32767", true, true, 32767},  {"32768", true, false, 0},
      {"-32769", true, false, 0},    {"+7", true, true, 7},
      {"", false, false, 0},         {"   ", false, false, 0},
      {"-", true, false, 0},         {"12a", false, false, 0},
      {"1 2", false, false, 0},      {"99999999999999999999", false, false, 0},
  };
  for (const Case& c : cases) {
    WORD value = 0xBEEF;
    EXPECT_EQ(wpl::dlg::ParseDlgInt(c.text, c.fSigned, &value), c.ok)
        << '"' << c.text << '"';
    // The value counts only after a success; what a failed parse leaves in it is not checked.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The same sixteen bits give "-1" or "65535", depending only on the flag.
TEST(DialogInt, Format) {
  EXPECT_EQ(wpl::dlg::FormatDlgInt(0xFFFF, true), "-1");
  EXPECT_EQ(wpl::dlg::FormatDlgInt(0xFFFF, false), "65535");
  EXPECT_EQ(wpl::dlg::FormatDlgInt(2400, false), "2400");
}

}  // namespace
