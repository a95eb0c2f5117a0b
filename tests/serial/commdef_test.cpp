/*
 * Tests the parsing of COM port definition strings such as "COM1:2400,E,7". One table lists
 * strings that must be accepted with the settings they give, another lists strings that must fail
 * and leave the DCB untouched. The last test calls the parser directly on each prefix of a
 * definition, to catch reads beyond the given length.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "serial/commdef.h"
#include "windows.h"

namespace {

// One accepted string and the fields it must yield; id counts from 0, so COM2 gives 1.
struct Accepted {
  const char* pszDef;
  BYTE id;
  DWORD dwBaud;
  BYTE byteSize;
  BYTE parity;
  BYTE stopBits;
};

class BuildCommDcbAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(BuildCommDcbAccepts, FillsTheLineSettings) {
  const Accepted& c = GetParam();
  DCB dcb{};
  ASSERT_EQ(BuildCommDCB(c.pszDef, &dcb), 0);
  EXPECT_EQ(dcb.Id, c.id);
  EXPECT_EQ(dcb.dwBaudRate, c.dwBaud);
  // The narrower field holds speeds up to 65535: 57600 appears in both fields, while 115200
  // appears in dwBaudRate and leaves 0 here.
  EXPECT_EQ(dcb.BaudRate, c.dwBaud <= 0xFFFF ? c.dwBaud : 0u);
  EXPECT_EQ(dcb.ByteSize, c.byteSize);
  EXPECT_EQ(dcb.Parity, c.parity);
  EXPECT_EQ(dcb.StopBits, c.stopBits);
}

// Among the rules covered: letters in either case, blanks around fields, a blank in place of the
// colon, and one stop bit when none is given, even at 110 baud.
INSTANTIATE_TEST_SUITE_P(
    Definitions, BuildCommDcbAccepts,
    testing::Values(
        Accepted{"COM1:2400,E,7", 0, 2400, 7, EVENPARITY, ONESTOPBIT},
        Accepted{"com1:2400,e,7", 0, 2400, 7, EVENPARITY, ONESTOPBIT},
        Accepted{"COM2:9600,n,8", 1, 9600, 8, NOPARITY, ONESTOPBIT},
        Accepted{"COM1:2400,e,7,1", 0, 2400, 7, EVENPARITY, ONESTOPBIT},
        Accepted{"COM1:1200,o,8,2", 0, 1200, 8, ODDPARITY, TWOSTOPBITS},
        Accepted{"COM1:300,n,5,1.5", 0, 300, 5, NOPARITY, ONE5STOPBITS},
        Accepted{"COM2:110,M,6", 1, 110, 6, MARKPARITY, ONESTOPBIT},
        Accepted{"COM2:19200,s,7", 1, 19200, 7, SPACEPARITY, ONESTOPBIT},
        Accepted{"  COM2 : 1200 , O , 7 , 2  ", 1, 1200, 7, ODDPARITY,
                 TWOSTOPBITS},
        Accepted{"COM2: 2400, N,8", 1, 2400, 8, NOPARITY, ONESTOPBIT},
        Accepted{"COM1 2400,e,7", 0, 2400, 7, EVENPARITY, ONESTOPBIT},
        Accepted{"COM1:\t4800,e,7\t", 0, 4800, 7, EVENPARITY, ONESTOPBIT},
        Accepted{"COM1:57600,n,8", 0, 57600, 8, NOPARITY, ONESTOPBIT},
        Accepted{"COM1:115200,n,8", 0, 115200, 8, NOPARITY, ONESTOPBIT},
        Accepted{"COM2:921600,n,8,1", 1, 921600, 8, NOPARITY, ONESTOPBIT}));

class BuildCommDcbRefuses : public testing::TestWithParam<const char*> {};

TEST_P(BuildCommDcbRefuses, LeavesTheBlockAlone) {
  DCB dcb;
  // A nonzero fill makes a stray write show, even one that stores zeros.
  std::memset(&dcb, 0x5A, sizeof dcb);
  DCB before = dcb;
  EXPECT_NE(BuildCommDCB(GetParam(), &dcb), 0);
  EXPECT_EQ(std::memcmp(&dcb, &before, sizeof dcb), 0);
}

// Some entries aim at one shortcut in a parser. 4294969696 is 2^32 + 2400 and would pass as 2400
// if the number wrapped at 32 bits; 2401 is a number but not an accepted speed. Stop bits depend
// on the data bits: 1.5 is refused with 8 and 2 is refused with 5, though 1.5 with 5 is accepted
// above.
INSTANTIATE_TEST_SUITE_P(
    Definitions, BuildCommDcbRefuses,
    testing::Values(
        // Truncated.
        "", " ", "C", "COM", "COM1", "COM1:", "COM1:2400", "COM1:2400,",
        "COM1:2400,E", "COM1:2400,E,", "COM1:2400,E,7,", "COM1:2400,E,7,1.",
        // The port.
        "COM3:2400,E,7", "COM0:2400,E,7", "LPT1:2400,E,7", "COM:2400,E,7",
        "COM12400,E,7", "COM1;2400,E,7", "XCOM1:2400,E,7",
        // The speed.
        "COM1:0,E,7", "COM1:99999,E,7", "COM1:2401,E,7", "COM1:,E,7",
        "COM1:fast,E,7", "COM1:-2400,E,7", "COM1:24 00,E,7",
        "COM1:12345678,E,7", "COM1:4294969696,E,7",
        "COM1:99999999999999999999,E,7",
        // Parity and data bits.
        "COM1:2400,X,7", "COM1:2400,EE,7", "COM1:2400,,7", "COM1:2400,E,4",
        "COM1:2400,E,9", "COM1:2400,E,07", "COM1:2400,E,77", "COM1:2400;E;7",
        // Stop bits and what follows.
        "COM1:2400,E,7,0", "COM1:2400,E,7,3", "COM1:2400,E,7,1.4",
        "COM1:2400,E,7,1.55", "COM1:2400,N,5,2", "COM1:2400,N,8,1.5",
        "COM1:2400,E,7,1,P", "COM1:2400,E,7 x", "COM1:2400,E,7,1,"));

TEST(BuildCommDcb, RefusesMissingArguments) {
  DCB dcb{};
  EXPECT_NE(BuildCommDCB(nullptr, &dcb), 0);
  EXPECT_NE(BuildCommDCB("COM1:2400,E,7", nullptr), 0);
}

// Every prefix sits in a buffer of its own exact size, so a read past the
// end shows under AddressSanitizer; only the complete forms parse.
TEST(ParseCommDef, ReadsNothingPastTheEnd) {
  const std::string full = "COM1:2400,E,7,1.5";
  // Runs from the empty prefix to all 17 characters. The full string fails too, since 1.5 stop
  // bits do not go with 7 data bits.
  for (size_t n = 0; n <= full.size(); ++n) {
    std::vector<char> exact(full.begin(), full.begin() + long(n));
    DCB dcb{};
    bool fParsed =
        wpl::serial::ParseCommDef(std::string_view(exact.data(), n), &dcb);
    bool fComplete = n == 13 || n == 15;  // "...,E,7" and "...,E,7,1"
    EXPECT_EQ(fParsed, fComplete) << full.substr(0, n);
  }
}

}  // namespace
