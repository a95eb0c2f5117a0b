/*
 * Parses a device definition from left to right with a Scanner. ParseCommDef gathers each field in
 * a local and writes to the DCB only after the whole text has passed. A failed step has to end the
 * parse, since the scanner may already have moved. BuildCommDCB turns null arguments and refusals
 * alike into -1.
 */
#include "serial/commdef.h"

#include <cstring>

#include "serial/devices.h"
#include "serial/speeds.h"
#include "serial/termios_dcb.h"

namespace wpl::serial {

namespace {

// A cursor over the definition that cannot step past its end.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  void SkipSpaces() {
    while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  bool Take(char c) {
    // Peek gives '\0' at the end of the text, so the AtEnd test keeps Take('\0') from matching
    // there and stepping past it.
    if (Peek() != c || AtEnd()) return false;
    ++pos_;
    return true;
  }

  // Takes `n` characters, or none when fewer are left.
  std::string_view TakeRun(size_t n) {
    if (text_.size() - pos_ < n) return {};
    std::string_view run = text_.substr(pos_, n);
    pos_ += n;
    return run;
  }

  // Takes a run of up to `cMax` decimal digits; false when the run is empty
  // or longer.
  bool TakeNumber(size_t cMax, DWORD* pdw) {
    size_t start = pos_;
    DWORD dw = 0;
    while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // With cMax 1, "78" reads the 7 and fails at the 8, so a number that is too long is refused
      // and not split.
      if (pos_ - start == cMax) return false;
      dw = dw * 10 + DWORD(text_[pos_++] - '0');
    }
    *pdw = dw;
    return pos_ > start;
  }

  // A comma with any spaces around it.
  bool TakeSeparator() {
    SkipSpaces();
    if (!Take(',')) return false;
    SkipSpaces();
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool ParityFromLetter(char c, BYTE* pParity) {
  switch (c) {
    case 'N':
    case 'n':
      *pParity = NOPARITY;
      return true;
    case 'E':
    case 'e':
      *pParity = EVENPARITY;
      return true;
    case 'O':
    case 'o':
      *pParity = ODDPARITY;
      return true;
    case 'M':
    case 'm':
      *pParity = MARKPARITY;
      return true;
    case 'S':
    case 's':
      *pParity = SPACEPARITY;
      return true;
    default:
      return false;
  }
}

// After "1." only a 5 is accepted. In "15" the 5 is left over and fails the caller's AtEnd test.
bool TakeStopBits(Scanner& s, BYTE* pStopBits) {
  if (s.Take('2')) {
    *pStopBits = TWOSTOPBITS;
    return true;
  }
  if (!s.Take('1')) return false;
  *pStopBits = ONESTOPBIT;
  if (s.Take('.')) {
    if (!s.Take('5')) return false;
    *pStopBits = ONE5STOPBITS;
  }
  return true;
}

// Seven digits hold every speed the layer sets, so longer runs are refused
// before they could overflow.
constexpr size_t kMaxSpeedDigits = 7;

}  // namespace

bool ParseCommDef(std::string_view text, DCB* pdcb) {
  Scanner s(text);
  s.SkipSpaces();
  // With fewer than four characters left the run is empty, which ComPortIndex answers with -1.
  int index = ComPortIndex(s.TakeRun(4));
  if (index < 0) return false;

  // Spacing has to be noted before it is skipped, as it or a colon must part the name from the
  // speed: "COM1 2400" gets past this, "COM12400" does not.
  bool fSpaced = s.Peek() == ' ' || s.Peek() == '\t';
  s.SkipSpaces();
  if (!s.Take(':') && !fSpaced) return false;
  s.SkipSpaces();

  DWORD dwBaud = 0;
  if (!s.TakeNumber(kMaxSpeedDigits, &dwBaud) || SpeedCode(dwBaud) == B0)
    return false;

  BYTE parity = NOPARITY;
  if (!s.TakeSeparator() || !ParityFromLetter(s.Peek(), &parity)) return false;
  // ParityFromLetter was only given a peek at the letter, so it still has to be stepped over.
  s.TakeRun(1);

  DWORD dwBits = 0;
  if (!s.TakeSeparator() || !s.TakeNumber(1, &dwBits) || dwBits < 5 ||
      dwBits > 8)
    return false;
  BYTE byteSize = BYTE(dwBits);

  BYTE stopBits = ONESTOPBIT;
  s.SkipSpaces();
  // Without this comma one stop bit stands. A comma with nothing after it fails, as TakeStopBits
  // then finds no digit.
  if (s.Peek() == ',') {
    if (!s.TakeSeparator() || !TakeStopBits(s, &stopBits)) return false;
    s.SkipSpaces();
  }
  if (!s.AtEnd() || !StopBitsFit(byteSize, stopBits)) return false;

  pdcb->Id = BYTE(index);
  SetDcbSpeed(pdcb, dwBaud);
  pdcb->ByteSize = byteSize;
  pdcb->Parity = parity;
  pdcb->StopBits = stopBits;
  return true;
}

}  // namespace wpl::serial

int BuildCommDCB(LPCSTR lpDef, LPDCB lpDCB) {
  if (!lpDef || !lpDCB) return -1;
  return wpl::serial::ParseCommDef(lpDef, lpDCB) ? 0 : -1;
}
