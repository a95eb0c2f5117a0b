/*
 * Converts line settings between the Windows DCB and Linux termios and names the ones a device did
 * not take. TermiosFromDcb checks a DCB and builds a raw-mode termios from it, DcbFromTermios
 * describes a line's present state, and UnappliedSettings compares the termios asked for with the
 * one read back. The small helpers hold one rule each for size, parity and stop bits, so that
 * conversion and report agree.
 */
#include "serial/termios_dcb.h"

#include <cstring>

#include "serial/speeds.h"

namespace wpl::serial {

namespace {

// These stand in when the DCB leaves its XON or XOFF character at 0.
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

// CS5 is 0: only sizes 5-8 may come here.
tcflag_t SizeFlag(BYTE byteSize) {
  switch (byteSize) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

int SizeBits(tcflag_t cflag) {
  // The size is a field of several bits, so it is masked and compared whole; testing for CS5,
  // which is 0, as a flag could never succeed.
  switch (cflag & CSIZE) {
    case CS5:
      return 5;
    case CS6:
      return 6;
    case CS7:
      return 7;
    default:
      return 8;
  }
}

// With CMSPAR set, PARODD no longer means odd but a parity bit fixed at 1 (mark); without PARODD
// it is fixed at 0 (space).
bool ParityFlags(BYTE parity, tcflag_t* pFlags) {
  switch (parity) {
    case NOPARITY:
      *pFlags = 0;
      return true;
    case EVENPARITY:
      *pFlags = PARENB;
      return true;
    case ODDPARITY:
      *pFlags = PARENB | PARODD;
      return true;
    case MARKPARITY:
      *pFlags = PARENB | CMSPAR | PARODD;
      return true;
    case SPACEPARITY:
      *pFlags = PARENB | CMSPAR;
      return true;
    default:
      return false;
  }
}

BYTE ParityOf(tcflag_t cflag) {
  if (!(cflag & PARENB)) return NOPARITY;
  if (cflag & CMSPAR) return cflag & PARODD ? MARKPARITY : SPACEPARITY;
  return cflag & PARODD ? ODDPARITY : EVENPARITY;
}

const char* ParityName(tcflag_t cflag) {
  static const char* const names[] = {"no", "odd", "even", "mark", "space"};
  // The names stand in the order of the Windows constants, NOPARITY 0 to SPACEPARITY 4.
  return names[ParityOf(cflag)];
}

// With five data bits the UART's second stop bit is half a bit long.
BYTE StopBitsOf(tcflag_t cflag) {
  if (!(cflag & CSTOPB)) return ONESTOPBIT;
  return (cflag & CSIZE) == CS5 ? ONE5STOPBITS : TWOSTOPBITS;
}

const char* StopBitsName(tcflag_t cflag) {
  static const char* const names[] = {"1", "1.5", "2"};
  return names[StopBitsOf(cflag)];
}

std::string OnOff(bool f) { return f ? "on" : "off"; }

}  // namespace

// One flag, CSTOPB, means 1.5 stop bits with five data bits and 2 with more, so pairs that termios
// cannot express are turned down here.
bool StopBitsFit(BYTE byteSize, BYTE stopBits) {
  switch (stopBits) {
    case ONESTOPBIT:
      return true;
    case ONE5STOPBITS:
      return byteSize == 5;
    case TWOSTOPBITS:
      return byteSize != 5;
    default:
      return false;
  }
}

// A nonzero BaudRate wins, so a caller that changes that field alone is obeyed.
DWORD DcbSpeed(const DCB& dcb) {
  return dcb.BaudRate ? dcb.BaudRate : dcb.dwBaudRate;
}

void SetDcbSpeed(DCB* pdcb, DWORD dwBaud) {
  // The 16-bit field cannot hold speeds above 65535: 115200 is stored as 0 here and in full in
  // dwBaudRate, where DcbSpeed then finds it.
  pdcb->BaudRate = dwBaud <= 0xFFFF ? WORD(dwBaud) : 0;
  pdcb->dwBaudRate = dwBaud;
}

// Everything is checked before `*pt` is written, so a refused DCB leaves the caller's termios as
// it was.
int TermiosFromDcb(const DCB& dcb, termios* pt) {
  speed_t speed = SpeedCode(DcbSpeed(dcb));
  if (speed == B0) return IE_BAUDRATE;
  if (dcb.ByteSize < 5 || dcb.ByteSize > 8) return IE_BYTESIZE;
  tcflag_t size = SizeFlag(dcb.ByteSize);
  tcflag_t parity = 0;
  if (!ParityFlags(dcb.Parity, &parity)) return IE_DEFAULT;
  if (!StopBitsFit(dcb.ByteSize, dcb.StopBits)) return IE_DEFAULT;
  // Linux has no flow control on DSR or DTR.
  if (dcb.fOutxDsrFlow || dcb.fDtrflow) return IE_DEFAULT;

  termios t;
  // Zeroed local and output flags are what make the line raw: no echo, line editing, signals or
  // output processing.
  std::memset(&t, 0, sizeof t);
  t.c_iflag = IGNBRK;
  // INPCK turns the parity check on and IGNPAR drops the bytes that fail it.
  if (dcb.fParity) t.c_iflag |= INPCK | IGNPAR;
  if (dcb.fOutX) t.c_iflag |= IXON;
  if (dcb.fInX) t.c_iflag |= IXOFF;
  // CLOCAL ignores the modem status lines, CREAD turns the receiver on, and HUPCL drops the modem
  // control lines at the last close.
  t.c_cflag = size | parity | CREAD | CLOCAL | HUPCL;
  if (dcb.StopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
  // CRTSCTS covers both directions at once, so either DCB flag turns on both.
  if (dcb.fOutxCtsFlow || dcb.fRtsflow) t.c_cflag |= CRTSCTS;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  t.c_cc[VSTART] = dcb.XonChar ? dcb.XonChar : kXon;
  t.c_cc[VSTOP] = dcb.XoffChar ? dcb.XoffChar : kXoff;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  *pt = t;
  return 0;
}

DCB DcbFromTermios(const termios& t, BYTE id) {
  DCB dcb;
  std::memset(&dcb, 0, sizeof dcb);
  dcb.Id = id;
  DWORD dwBaud = SpeedValue(cfgetospeed(&t));
  // A speed outside the table becomes 9600, so the DCB holds one that TermiosFromDcb accepts.
  if (!dwBaud) dwBaud = 9600;
  SetDcbSpeed(&dcb, dwBaud);
  dcb.ByteSize = BYTE(SizeBits(t.c_cflag));
  dcb.Parity = ParityOf(t.c_cflag);
  dcb.StopBits = StopBitsOf(t.c_cflag);
  // The flow control and parity check fields stay 0 from the memset, whatever the termios has set.
  dcb.fBinary = 1;
  dcb.XonChar = kXon;
  dcb.XoffChar = kXoff;
  return dcb;
}

// tcsetattr reports success when it could make any of the changes, so comparing with what the
// device reads back is how a partial refusal shows. An empty list means that no difference was
// found among the settings compared here.
std::vector<std::string> UnappliedSettings(const termios& wanted,
                                           const termios& got) {
  std::vector<std::string> lines;
  auto note = [&](const std::string& want, const std::string& have) {
    lines.push_back(want + " (the device has " + have + ")");
  };
  speed_t wantSpeed = cfgetospeed(&wanted);
  // Typical text is "speed 115200 (the device has 9600)"; a device speed missing from the table
  // shows as 0.
  if (cfgetospeed(&got) != wantSpeed || cfgetispeed(&got) != wantSpeed)
    note("speed " + std::to_string(SpeedValue(wantSpeed)),
         std::to_string(SpeedValue(cfgetospeed(&got))));
  if ((got.c_cflag & CSIZE) != (wanted.c_cflag & CSIZE))
    note(std::to_string(SizeBits(wanted.c_cflag)) + " data bits",
         std::to_string(SizeBits(got.c_cflag)));
  // Compared by meaning and not by bits: PARODD left set while PARENB is off makes no difference.
  if (ParityOf(got.c_cflag) != ParityOf(wanted.c_cflag))
    note(std::string(ParityName(wanted.c_cflag)) + " parity",
         std::string(ParityName(got.c_cflag)) + " parity");
  if ((got.c_cflag & CSTOPB) != (wanted.c_cflag & CSTOPB))
    note(std::string(StopBitsName(wanted.c_cflag)) + " stop bits",
         StopBitsName(got.c_cflag));
  if ((got.c_cflag & CRTSCTS) != (wanted.c_cflag & CRTSCTS))
    note("RTS/CTS flow control " + OnOff(wanted.c_cflag & CRTSCTS),
         OnOff(got.c_cflag & CRTSCTS));
  if ((got.c_iflag & IXON) != (wanted.c_iflag & IXON))
    note("XON/XOFF output flow control " + OnOff(wanted.c_iflag & IXON),
         OnOff(got.c_iflag & IXON));
  if ((got.c_iflag & IXOFF) != (wanted.c_iflag & IXOFF))
    note("XON/XOFF input flow control " + OnOff(wanted.c_iflag & IXOFF),
         OnOff(got.c_iflag & IXOFF));
  if ((got.c_cflag & (CLOCAL | CREAD)) != (wanted.c_cflag & (CLOCAL | CREAD)))
    note("local line with receiver on", "other line flags");
  // Raw mode spans two flag words, so it is judged as one property and reported once, and only
  // when it was wanted.
  bool fWantRaw = !(wanted.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) &&
                  !(wanted.c_oflag & OPOST);
  bool fGotRaw = !(got.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) &&
                 !(got.c_oflag & OPOST);
  if (fWantRaw && !fGotRaw)
    note("raw mode", "line editing or output processing");
  return lines;
}

}  // namespace wpl::serial
