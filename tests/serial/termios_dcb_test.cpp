/*
 * Checks the conversions between a DCB and a termios in both directions, and the list of settings
 * a device did not take. Most tests start from a definition string that BuildCommDCB turns into a
 * DCB, which TermiosFromDcb then converts, returning 0 or an IE_ code. DcbFromTermios is tested by
 * going back from that result, and UnappliedSettings by comparing a wanted termios with an altered
 * copy. Everything works on structures in memory, so no port is opened.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "serial/termios_dcb.h"
#include "windows.h"

namespace {

using wpl::serial::DcbFromTermios;
using wpl::serial::TermiosFromDcb;
using wpl::serial::UnappliedSettings;

// Parity is compared through the whole mask, so a stray bit fails too: odd is PARENB | PARODD,
// mark adds CMSPAR to those, and space is PARENB | CMSPAR.
constexpr tcflag_t kParityBits = PARENB | PARODD | CMSPAR;

// Uses EXPECT rather than ASSERT because a fatal assertion returns without a value, which a
// function returning termios cannot do. After a failure the caller therefore still goes on with
// whatever t holds.
termios Built(const char* pszDef) {
  DCB dcb{};
  EXPECT_EQ(BuildCommDCB(pszDef, &dcb), 0) << pszDef;
  termios t{};
  EXPECT_EQ(TermiosFromDcb(dcb, &t), 0) << pszDef;
  return t;
}

TEST(TermiosFromDcb, StartupSettingsAreRawSevenEvenAt2400) {
  termios t = Built("COM1:2400,E,7");
  EXPECT_EQ(cfgetospeed(&t), B2400);
  EXPECT_EQ(cfgetispeed(&t), B2400);
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS7));
  EXPECT_EQ(t.c_cflag & kParityBits, tcflag_t(PARENB));
  EXPECT_FALSE(t.c_cflag & CSTOPB);
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
  // Raw: no line editing, echo, signals or output processing, no byte
  // translation, no flow control, and a break is not read as a NUL.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF |
                         BRKINT | PARMRK),
            0u);
  EXPECT_TRUE(t.c_iflag & IGNBRK);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  // With VMIN 1 and VTIME 0 a blocking read returns once at least one byte is there, with no
  // timeout.
  EXPECT_EQ(t.c_cc[VMIN], 1);
  EXPECT_EQ(t.c_cc[VTIME], 0);
}

// The expected flags are values under their masks, so a parity of 0 means none and a stop of 0
// means one stop bit.
struct Format {
  const char* pszDef;
  speed_t speed;
  tcflag_t size;
  tcflag_t parity;
  tcflag_t stop;
};

class TermiosFormat : public testing::TestWithParam<Format> {};

TEST_P(TermiosFormat, MatchesTheDefinition) {
  const Format& c = GetParam();
  termios t = Built(c.pszDef);
  EXPECT_EQ(cfgetospeed(&t), c.speed);
  EXPECT_EQ(cfgetispeed(&t), c.speed);
  EXPECT_EQ(t.c_cflag & CSIZE, c.size);
  EXPECT_EQ(t.c_cflag & kParityBits, c.parity);
  EXPECT_EQ(t.c_cflag & CSTOPB, c.stop);
}

// termios has a single stop flag, so 1.5 stop bits with 5 data bits and 2 with 8 both expect
// CSTOPB.
INSTANTIATE_TEST_SUITE_P(
    Definitions, TermiosFormat,
    testing::Values(
        Format{"COM2:9600,n,8", B9600, CS8, 0, 0},
        Format{"COM1:110,o,8,2", B110, CS8, PARENB | PARODD, CSTOPB},
        Format{"COM1:115200,m,7", B115200, CS7, PARENB | PARODD | CMSPAR, 0},
        Format{"COM1:230400,s,6", B230400, CS6, PARENB | CMSPAR, 0},
        Format{"COM1:460800,n,5,1.5", B460800, CS5, 0, CSTOPB},
        Format{"COM1:921600,e,8,1", B921600, CS8, PARENB, 0}));

TEST(TermiosFromDcb, FlowControlOnlyWhenAsked) {
  DCB dcb{};
  ASSERT_EQ(BuildCommDCB("COM1:9600,n,8", &dcb), 0);
  termios t{};
  dcb.fOutxCtsFlow = 1;
  ASSERT_EQ(TermiosFromDcb(dcb, &t), 0);
  EXPECT_TRUE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));

  // The same t is converted into again, so this also proves that CRTSCTS from the first conversion
  // does not linger. The unusual XonChar shows that VSTART is taken from the DCB.
  dcb.fOutxCtsFlow = 0;
  dcb.fOutX = 1;
  dcb.fInX = 1;
  dcb.XonChar = 0x01;
  ASSERT_EQ(TermiosFromDcb(dcb, &t), 0);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
  EXPECT_EQ(t.c_cc[VSTART], 0x01);
  EXPECT_EQ(t.c_cc[VSTOP], 0x13);

  dcb.fParity = 1;
  ASSERT_EQ(TermiosFromDcb(dcb, &t), 0);
  EXPECT_EQ(t.c_iflag & (INPCK | IGNPAR), tcflag_t(INPCK | IGNPAR));
}

TEST(TermiosFromDcb, BaudRateWinsOverTheWideSpeed) {
  DCB dcb{};
  ASSERT_EQ(BuildCommDCB("COM1:115200,n,8", &dcb), 0);
  termios t{};
  ASSERT_EQ(TermiosFromDcb(dcb, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B115200);
  // Only BaudRate changes, so dwBaudRate keeps what the 115200 definition left there and the two
  // fields disagree.
  dcb.BaudRate = 1200;  // a program that knows only BaudRate
  ASSERT_EQ(TermiosFromDcb(dcb, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B1200);
}

// A case spoils a DCB that was valid as 2400,e,7, so the code it expects can come only from what
// pfnSpoil changed.
struct Refusal {
  const char* pszWhat;
  void (*pfnSpoil)(DCB*);
  int code;
};

class TermiosRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(TermiosRefusal, ReturnsTheErrorAndLeavesTheSettings) {
  DCB dcb{};
  ASSERT_EQ(BuildCommDCB("COM1:2400,e,7", &dcb), 0);
  GetParam().pfnSpoil(&dcb);
  termios t;
  // A nonzero pattern reveals any write to t, even one that only stores zeros.
  std::memset(&t, 0x5A, sizeof t);
  termios before = t;
  EXPECT_EQ(TermiosFromDcb(dcb, &t), GetParam().code);
  EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

// The base has 7 data bits, so the 1.5 stop bits case changes StopBits alone, while the 2 stop
// bits case must also set 5 data bits. The case without a speed clears both speed fields.
INSTANTIATE_TEST_SUITE_P(
    Blocks, TermiosRefusal,
    testing::Values(
        Refusal{"odd speed", [](DCB* p) { p->BaudRate = 12345; }, IE_BAUDRATE},
        Refusal{"no speed", [](DCB* p) { p->BaudRate = 0, p->dwBaudRate = 0; },
                IE_BAUDRATE},
        Refusal{"4 bits", [](DCB* p) { p->ByteSize = 4; }, IE_BYTESIZE},
        Refusal{"9 bits", [](DCB* p) { p->ByteSize = 9; }, IE_BYTESIZE},
        Refusal{"parity 5", [](DCB* p) { p->Parity = 5; }, IE_DEFAULT},
        Refusal{"1.5 stop, 7 bits", [](DCB* p) { p->StopBits = ONE5STOPBITS; },
                IE_DEFAULT},
        Refusal{"2 stop, 5 bits",
                [](DCB* p) { p->ByteSize = 5, p->StopBits = TWOSTOPBITS; },
                IE_DEFAULT},
        Refusal{"stop bits 3", [](DCB* p) { p->StopBits = 3; }, IE_DEFAULT},
        Refusal{"DSR flow", [](DCB* p) { p->fOutxDsrFlow = 1; }, IE_DEFAULT},
        Refusal{"DTR flow", [](DCB* p) { p->fDtrflow = 1; }, IE_DEFAULT}));

TEST(DcbFromTermios, DescribesTheLineWithoutItsFlowControl) {
  for (const char* pszDef : {"COM1:2400,e,7", "COM2:115200,o,8,2",
                             "COM1:300,n,5,1.5", "COM1:9600,m,6"}) {
    DCB dcb{};
    ASSERT_EQ(BuildCommDCB(pszDef, &dcb), 0);
    termios t{};
    ASSERT_EQ(TermiosFromDcb(dcb, &t), 0);
    // Flow control is switched on by hand after the conversion, so the checks below prove that
    // DcbFromTermios leaves it out rather than that it was never there.
    t.c_iflag |= IXON;
    t.c_cflag |= CRTSCTS;
    DCB back = DcbFromTermios(t, dcb.Id);
    EXPECT_EQ(back.Id, dcb.Id) << pszDef;
    EXPECT_EQ(back.BaudRate, dcb.BaudRate) << pszDef;
    EXPECT_EQ(back.dwBaudRate, dcb.dwBaudRate) << pszDef;
    EXPECT_EQ(back.ByteSize, dcb.ByteSize) << pszDef;
    EXPECT_EQ(back.Parity, dcb.Parity) << pszDef;
    // CSTOPB must be read together with the data bits: 1.5 stop bits for the 5-bit definition, 2
    // for the 8-bit one.
    EXPECT_EQ(back.StopBits, dcb.StopBits) << pszDef;
    EXPECT_FALSE(back.fOutX || back.fInX || back.fOutxCtsFlow || back.fRtsflow)
        << pszDef;
  }
}

TEST(DcbFromTermios, UnknownSpeedReadsAs9600) {
  termios t{};
  cfsetospeed(&t, B50);
  t.c_cflag |= CS8;
  EXPECT_EQ(DcbFromTermios(t, 0).BaudRate, 9600);
}

TEST(UnappliedSettings, NamesEachSettingTheDeviceDidNotTake) {
  termios wanted = Built("COM1:2400,E,7");
  EXPECT_TRUE(UnappliedSettings(wanted, wanted).empty());

  // What a pseudo-terminal reads back.
  termios pty = wanted;
  // CSIZE is a field of several bits, so it is cleared as a whole before CS8 is set.
  pty.c_cflag = (pty.c_cflag & ~(CSIZE | PARENB)) | CS8;
  EXPECT_EQ(UnappliedSettings(wanted, pty),
            (std::vector<std::string>{"7 data bits (the device has 8)",
                                      "even parity (the device has no "
                                      "parity)"}));

  // Starts from wanted again, so data bits and parity agree and add no entry. Changing both speeds
  // gives one entry, ICANON alone is enough for the raw mode entry, and the vectors must match in
  // order as well.
  termios slow = wanted;
  cfsetospeed(&slow, B38400);
  cfsetispeed(&slow, B38400);
  slow.c_cflag |= CSTOPB | CRTSCTS;
  slow.c_lflag |= ICANON;
  EXPECT_EQ(
      UnappliedSettings(wanted, slow),
      (std::vector<std::string>{
          "speed 2400 (the device has 38400)", "1 stop bits (the device has 2)",
          "RTS/CTS flow control off (the device has on)",
          "raw mode (the device has line editing or output "
          "processing)"}));
}

}  // namespace
