/*
 * Checks both directions of the port settings code: ParseCommSettings turns a string such as
 * "COM1:2400,e,7" into a port id, a parity id and the speed text, and FormatCommSettings builds
 * that string from them. Each direction has a table of cases run by a parameterised test; two
 * plain tests add an overlong speed and the round trip. The tables also pin the side effects of a
 * parse: the input is upper-cased in place, and a failure returns a message while outputs it had
 * not reached keep their old values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/zov1ids.h"
#include "comm/commsettings.h"

namespace {

constexpr WORD kUntouched = 0xBEEF;

// One input and all that can be seen after it. An id of kUntouched means the parse must stop
// before storing that id. In pszSpeed, "?" means the speed was never reached, and "" means the
// parse failed at the speed itself.
struct ParseCase {
  const char* pszIn;
  const char* pszMessage;  // NULL: success
  WORD idPort;
  WORD idParity;
  const char* pszSpeed;
  const char* pszAfter;  // the buffer after the parse
};

class ParseCommSettingsTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommSettingsTable, StoresWhatItGotTo) {
  const ParseCase& c = GetParam();
  // The buffer is exactly as long as the string, so a read past its end
  // shows under AddressSanitizer.
  std::vector<char> buf(c.pszIn, c.pszIn + strlen(c.pszIn) + 1);
  // Both ids and the speed start with marks the parser would not produce, so a store that should
  // not happen shows up as a changed mark.
  WORD idPort = kUntouched;
  WORD idParity = kUntouched;
  char szSpeedOut[cchSpeed] = "?";

  const char* pszMessage =
      ParseCommSettings(buf.data(), &idPort, &idParity, szSpeedOut);

  // The streamed text is evaluated only when the check fails, so a null pszMessage is never
  // printed.
  if (c.pszMessage)
    EXPECT_STREQ(pszMessage, c.pszMessage);
  else
    EXPECT_EQ(pszMessage, nullptr) << pszMessage;
  // The outputs are compared after failures too: "COM1:2400,o,7" must leave the port and "2400"
  // stored and the parity id untouched.
  EXPECT_EQ(idPort, c.idPort);
  EXPECT_EQ(idParity, c.idParity);
  EXPECT_STREQ(szSpeedOut, c.pszSpeed);
  // The whole string is upper-cased even when the parse stops early: "COM3:2400,e,7" fails at the
  // port digit, yet its e becomes E.
  EXPECT_STREQ(buf.data(), c.pszAfter);
}

// Blanks are allowed in some places only. In "COM2 : 2400,n,8" the blank after the 2 is the one
// character skipped, so the speed starts at the colon and is refused; in " COM1: 300 , e , 7" the
// colon is skipped and the blanks around 300 do no harm.
INSTANTIATE_TEST_SUITE_P(
    Strings, ParseCommSettingsTable,
    testing::Values(
        ParseCase{"COM1:2400,e,7", NULL, IDD_COM1, IDD_EVEN7, "2400",
                  "COM1:2400,E,7"},
        ParseCase{"com2: 2400, n,8", NULL, IDD_COM2, IDD_NONE8, "2400",
                  "COM2: 2400, N,8"},
        ParseCase{"   COM2:9600,N,8", NULL, IDD_COM2, IDD_NONE8, "9600",
                  "   COM2:9600,N,8"},
        ParseCase{" COM1: 300 , e , 7", NULL, IDD_COM1, IDD_EVEN7, "300",
                  " COM1: 300 , E , 7"},
        // The character after the digit is skipped unseen, and only the
        // parity letter is read after the speed.
        ParseCase{"COM1x12345 ,, e", NULL, IDD_COM1, IDD_EVEN7, "12345",
                  "COM1X12345 ,, E"},
        ParseCase{"COM1:2400,e", NULL, IDD_COM1, IDD_EVEN7, "2400",
                  "COM1:2400,E"},
        ParseCase{"COM1:2400,n,7", NULL, IDD_COM1, IDD_NONE8, "2400",
                  "COM1:2400,N,7"},
        // Failures keep what was stored before them.
        ParseCase{"COM2 : 2400,n,8", "Non-numeric COM speed", IDD_COM2,
                  kUntouched, "", "COM2 : 2400,N,8"},
        ParseCase{"COM3:2400,e,7", "COM port must be 1 or 2", kUntouched,
                  kUntouched, "?", "COM3:2400,E,7"},
        ParseCase{"LPT1:2400,e,7", "Must be COM port", kUntouched, kUntouched,
                  "?", "LPT1:2400,E,7"},
        ParseCase{"COM1:fast,e,7", "Non-numeric COM speed", IDD_COM1,
                  kUntouched, "", "COM1:FAST,E,7"},
        ParseCase{"COM1:2400,o,7", "Bad parity", IDD_COM1, kUntouched, "2400",
                  "COM1:2400,O,7"},
        ParseCase{"COM1:2400", "Bad parity", IDD_COM1, kUntouched, "2400",
                  "COM1:2400"},
        ParseCase{"COM1:2400,\xe9,7", "Bad parity", IDD_COM1, kUntouched,
                  "2400", "COM1:2400,\xe9,7"},
        // Strings that end early are read no further than their end.
        ParseCase{"", "Must be COM port", kUntouched, kUntouched, "?", ""},
        ParseCase{"CO", "Must be COM port", kUntouched, kUntouched, "?", "CO"},
        ParseCase{"COM", "COM port must be 1 or 2", kUntouched, kUntouched, "?",
                  "COM"},
        ParseCase{"COM1", "Non-numeric COM speed", IDD_COM1, kUntouched, "",
                  "COM1"},
        ParseCase{"COM2:", "Non-numeric COM speed", IDD_COM2, kUntouched, "",
                  "COM2:"},
        ParseCase{"COM1:2400,", "Bad parity", IDD_COM1, kUntouched, "2400",
                  "COM1:2400,"},
        // The speed text holds five digits, as many as the dialog keeps.
        ParseCase{"COM1:115200,n,8", "COM speed too long", IDD_COM1, kUntouched,
                  "", "COM1:115200,N,8"}));

struct FormatCase {
  WORD idPort;
  WORD idParity;
  const char* pszSpeed;
  const char* pszOut;
};

class FormatCommSettingsTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCommSettingsTable, BuildsTheString) {
  const FormatCase& c = GetParam();
  char szOut[cchCommSettings];
  // Filled with a letter, so that a missing terminator makes the comparison run on into the x's
  // and fail.
  memset(szOut, 'x', sizeof szOut);
  FormatCommSettings(c.idPort, c.idParity, c.pszSpeed, szOut);
  EXPECT_STREQ(szOut, c.pszOut);
}

// The parity letter comes out in lower case, and an empty speed still leaves both separators in
// place: "COM1:,e,7".
INSTANTIATE_TEST_SUITE_P(
    Choices, FormatCommSettingsTable,
    testing::Values(FormatCase{IDD_COM1, IDD_EVEN7, "2400", "COM1:2400,e,7"},
                    FormatCase{IDD_COM2, IDD_NONE8, "2400", "COM2:2400,n,8"},
                    FormatCase{IDD_COM1, IDD_EVEN7, "", "COM1:,e,7"},
                    FormatCase{IDD_COM2, IDD_EVEN7, "300", "COM2:300,e,7"},
                    FormatCase{IDD_COM1, IDD_NONE8, "19200", "COM1:19200,n,8"},
                    // Any other id counts as COM2 and 8/none.
                    FormatCase{0, 0, "9600", "COM2:9600,n,8"}));

// The guard follows the array directly, as char members need no padding between them, so one byte
// written too far would replace the '#'.
TEST(FormatCommSettings, NeverOverrunsTheString) {
  std::string speed(100, '9');
  struct {
    char szOut[cchCommSettings];
    char chGuard = '#';
  } out;
  FormatCommSettings(IDD_COM1, IDD_EVEN7, speed.c_str(), out.szOut);
  // An overlong speed cuts the string short and is not refused: the text fills the buffer up to
  // the terminator in its last place.
  EXPECT_EQ(strlen(out.szOut), size_t(cchCommSettings - 1));
  EXPECT_EQ(out.chGuard, '#');
}

// Goes through the four pairs of port and parity. The ids and the speed start out different from
// what is expected, so a parse that stored nothing would fail here.
TEST(CommSettings, FormattedStringsParseBack) {
  for (WORD idPort : {WORD(IDD_COM1), WORD(IDD_COM2)})
    for (WORD idParity : {WORD(IDD_EVEN7), WORD(IDD_NONE8)}) {
      char szOut[cchCommSettings];
      FormatCommSettings(idPort, idParity, "4800", szOut);
      WORD idPortBack = 0;
      WORD idParityBack = 0;
      char szSpeedBack[cchSpeed] = "";
      EXPECT_EQ(
          ParseCommSettings(szOut, &idPortBack, &idParityBack, szSpeedBack),
          nullptr)
          << szOut;
      EXPECT_EQ(idPortBack, idPort);
      EXPECT_EQ(idParityBack, idParity);
      EXPECT_STREQ(szSpeedBack, "4800");
    }
}

}  // namespace
