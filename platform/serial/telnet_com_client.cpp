/*
 * Turns a line's settings, breaks and data into Telnet bytes and decodes what the server sends
 * back. Receive runs a byte-wise state machine that passes option verbs to Negotiate and finished
 * subnegotiations through Subnegotiation to Answer; replies are appended to the caller's pWire,
 * whose order must be kept when it is sent. Start makes the opening offers, and settings given to
 * Configure before the server agrees wait in wanted_. Settings and breaks that are sent leave
 * their values in asked_, where Answer compares them with the server's reply. Errors and notes
 * pile up until they are taken.
 */
#include "serial/telnet_com_client.h"

#include "serial/termios_dcb.h"

namespace wpl::serial {

namespace {

// Receive tests for a verb with a range check, which relies on the four verbs being the unbroken
// run 251 to 254.
constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

constexpr unsigned char kBinary = 0;
constexpr unsigned char kSuppressGoAhead = 3;
constexpr unsigned char kComPort = 44;

// The option's commands as the client sends them; the server answers
// each with the same number plus 100.
enum : unsigned char {
  kSetBaudRate = 1,
  kSetDataSize = 2,
  kSetParity = 3,
  kSetStopSize = 4,
  kSetControl = 5,
  kNotifyLineState = 6,
  kNotifyModemState = 7,
  kFlowControlSuspend = 8,
  kFlowControlResume = 9,
  kSetLineStateMask = 10,
  // A speed request goes out as command 1 and is answered as 101; Subnegotiation takes the 100 off
  // again.
  kServerOffset = 100,
};

// SET-CONTROL values.
constexpr unsigned char kBreakOn = 5;
constexpr unsigned char kBreakOff = 6;

// The line-state bits that are errors, as the server reports them.
constexpr unsigned char kLineErrorMask = 0x1E;

// Pending answers are counted per command; SET-CONTROL has two kinds.
constexpr size_t kPendingBreak = 0;

// The COM port option is agreed to on our side alone: a server that offers to be the client itself
// is turned down.
bool Accepted(unsigned char option, bool fOurs) {
  return option == kBinary || option == kSuppressGoAhead ||
         (fOurs && option == kComPort);
}

// The value may come straight from the server, so anything past the table is shown as "?" instead
// of indexing beyond it.
const char* ParityName(unsigned v) {
  static const char* const names[] = {"?",    "no",   "odd",
                                      "even", "mark", "space"};
  return v < 6 ? names[v] : "?";
}

const char* StopName(unsigned v) {
  static const char* const names[] = {"?", "1", "2", "1.5"};
  return v < 4 ? names[v] : "?";
}

const char* FlowName(unsigned v) {
  switch (v) {
    case 1:
      return "no flow control";
    case 2:
      return "XON/XOFF flow control";
    case 3:
      return "RTS/CTS flow control";
    default:
      return "other flow control";
  }
}

}  // namespace

ComSettings ComSettingsFromDcb(const DCB& dcb) {
  ComSettings s;
  s.baud = DcbSpeed(dcb);
  s.dataBits = dcb.ByteSize;
  // NOPARITY to SPACEPARITY are 0 to 4 and the option's 1 to 5.
  s.parity = uint8_t(dcb.Parity + 1);
  // The numbering differs from the DCB's, where one and a half comes before two: ONE5STOPBITS
  // becomes 3 and TWOSTOPBITS becomes 2.
  s.stopBits = dcb.StopBits == ONESTOPBIT     ? 1
               : dcb.StopBits == ONE5STOPBITS ? 3
                                              : 2;
  // A single value carries the flow control, so RTS/CTS wins when the DCB asks for both kinds.
  if (dcb.fOutxCtsFlow || dcb.fRtsflow)
    s.flow = 3;
  else if (dcb.fOutX || dcb.fInX)
    s.flow = 2;
  return s;
}

void TelnetComClient::Start(std::string* pWire) {
  for (unsigned char option : {kBinary, kSuppressGoAhead}) {
    Request(kWill, option, pWire);
    Request(kDo, option, pWire);
  }
  Request(kWill, kComPort, pWire);
}

// SendCommand uses this for command values too. The bytes 41 FF 42 go out as 41 FF FF 42, since a
// lone FF would start a command.
void TelnetComClient::EncodeData(std::span<const unsigned char> data,
                                 std::string* pWire) {
  for (unsigned char c : data) {
    pWire->push_back(char(c));
    if (c == kIac) pWire->push_back(char(kIac));
  }
}

// The state, the verb and the partial subnegotiation live in members, so input may break off at
// any byte. For FF FD 2C the state goes from kData to kIac, then to kOption with verb_ 253, and
// the third byte calls Negotiate for option 44.
void TelnetComClient::Receive(std::span<const unsigned char> in,
                              std::string* pData, std::string* pWire) {
  // Subnegotiations longer than any answer of the option are cut, so that
  // a server cannot make the client hold an unbounded buffer.
  constexpr size_t kMaxSub = 64;
  for (unsigned char c : in) {
    switch (state_) {
      case State::kData:
        if (c == kIac)
          state_ = State::kIac;
        else
          pData->push_back(char(c));
        break;
      case State::kIac:
        // Set first, so that a doubled 0xFF and the two-byte commands fall back to data; the verb
        // and SB branches override it.
        state_ = State::kData;
        if (c == kIac) {
          pData->push_back(char(c));
        } else if (c >= kWill && c <= kDont) {
          verb_ = c;
          state_ = State::kOption;
        } else if (c == kSb) {
          sub_.clear();
          fSubTooLong_ = false;
          state_ = State::kSub;
        }
        // Other commands (NOP, GA, a stray SE) carry nothing for a line.
        break;
      case State::kOption:
        state_ = State::kData;
        Negotiate(verb_, c, pWire);
        break;
      case State::kSub:
        // An 0xFF inside a subnegotiation is either half of a doubled value byte or the start of
        // its end, which the next byte decides.
        if (c == kIac)
          state_ = State::kSubIac;
        else if (sub_.size() < kMaxSub)
          sub_.push_back(c);
        else
          fSubTooLong_ = true;
        break;
      case State::kSubIac:
        if (c == kIac) {
          state_ = State::kSub;
          if (sub_.size() < kMaxSub)
            sub_.push_back(c);
          else
            fSubTooLong_ = true;
        } else {
          // SE ends it; anything else is a broken one, ended all the same.
          state_ = State::kData;
          // One that ran over the limit is followed to its end and then dropped whole, since its
          // cut value could be misread.
          if (c == kSe && !fSubTooLong_) Subnegotiation();
        }
        break;
    }
  }
}

// Sends nothing when the option is already on or a request is pending. The asked flag set here is
// what lets Negotiate tell an answer from an offer of the server's own.
void TelnetComClient::Request(unsigned char verb, unsigned char option,
                              std::string* pWire) {
  Option& o = options_[option];
  bool fOurs = verb == kWill;
  bool& fOn = fOurs ? o.fUs : o.fHim;
  bool& fAsked = fOurs ? o.fUsAsked : o.fHimAsked;
  if (fOn || fAsked) return;
  fAsked = true;
  pWire->append({char(kIac), char(verb), char(option)});
}

// Negotiation in the manner of RFC 1143: a request of ours is remembered,
// so that its answer is not answered again and two sides never loop.
void TelnetComClient::Negotiate(unsigned char verb, unsigned char option,
                                std::string* pWire) {
  Option& o = options_[option];
  // DO and DONT speak of what we may do, WILL and WONT of what the server does, so the verb picks
  // which half of the option changes.
  bool fOurs = verb == kDo || verb == kDont;
  bool fEnable = verb == kDo || verb == kWill;
  bool& fOn = fOurs ? o.fUs : o.fHim;
  bool& fAsked = fOurs ? o.fUsAsked : o.fHimAsked;
  unsigned char yes = fOurs ? kWill : kDo;
  unsigned char no = fOurs ? kWont : kDont;
  auto send = [&](unsigned char v) {
    pWire->append({char(kIac), char(v), char(option)});
  };
  bool fWasOn = fOn;
  // This answers our own request, so the result is stored and nothing is sent back.
  if (fAsked) {
    fAsked = false;
    fOn = fEnable;
  } else if (fEnable && !fOn) {
    // An offer we did not ask for gets a reply either way. A verb that merely repeats the present
    // state matches no branch and gets none, which keeps the two sides from answering each other
    // endlessly.
    fOn = Accepted(option, fOurs);
    send(fOn ? yes : no);
  } else if (!fEnable && fOn) {
    fOn = false;
    send(no);
  }
  if (!fOurs || option != kComPort) return;
  // Only the step from off to on sends the mask and the settings; a repeated DO must not send them
  // again.
  if (fOn && !fWasOn) {
    // 0x1E selects overrun (0x02), parity (0x04), framing (0x08) and break (0x10), the four bits
    // that Answer turns into CE_ errors.
    const unsigned char mask = kLineErrorMask;
    SendCommand(kSetLineStateMask, {&mask, 1}, pWire);
    if (fConfigured_) SendSettings(pWire);
  } else if (!fOn && !fRefused_) {
    // Reached by a refusal of the offer and by a later withdrawal alike; the flag keeps the note
    // to one.
    fRefused_ = true;
    notes_.push_back(
        "the server does not take the COM-PORT-OPTION: settings and break "
        "stay local");
  }
}

void TelnetComClient::Configure(const ComSettings& settings,
                                std::string* pWire) {
  // Stored even while the option is off, because Negotiate sends wanted_ once the server agrees.
  // Later calls replace what is waiting.
  wanted_ = settings;
  fConfigured_ = true;
  if (options_[kComPort].fUs) SendSettings(pWire);
}

bool TelnetComClient::SetBreak(bool fOn, std::string* pWire) {
  if (!options_[kComPort].fUs) return false;
  const unsigned char value = fOn ? kBreakOn : kBreakOff;
  // Break values have a slot of their own: their answers come under the same command number as
  // those for flow control, and one shared queue would compare a break with a flow setting.
  Ask(kPendingBreak, value);
  SendCommand(kSetControl, {&value, 1}, pWire);
  return true;
}

void TelnetComClient::SendSettings(std::string* pWire) {
  // The speed travels as four bytes, highest first: 115200 is 00 01 C2 00.
  const unsigned char baud[4] = {
      (unsigned char)(wanted_.baud >> 24), (unsigned char)(wanted_.baud >> 16),
      (unsigned char)(wanted_.baud >> 8), (unsigned char)wanted_.baud};
  SendCommand(kSetBaudRate, baud, pWire);
  SendCommand(kSetDataSize, {&wanted_.dataBits, 1}, pWire);
  SendCommand(kSetParity, {&wanted_.parity, 1}, pWire);
  SendCommand(kSetStopSize, {&wanted_.stopBits, 1}, pWire);
  SendCommand(kSetControl, {&wanted_.flow, 1}, pWire);
  // One value is queued for each command sent above, so that the next answer to that command meets
  // the value it belongs to.
  Ask(kSetBaudRate, wanted_.baud);
  Ask(kSetDataSize, wanted_.dataBits);
  Ask(kSetParity, wanted_.parity);
  Ask(kSetStopSize, wanted_.stopBits);
  Ask(kSetControl, wanted_.flow);
}

// The slot is the command's number, or kPendingBreak for a break.
void TelnetComClient::Ask(size_t slot, uint32_t value) {
  // A server that never answers must not make the list grow for good.
  constexpr size_t kMostInFlight = 32;
  if (asked_[slot].size() == kMostInFlight) asked_[slot].pop_front();
  asked_[slot].push_back(value);
}

void TelnetComClient::SendCommand(unsigned char command,
                                  std::span<const unsigned char> value,
                                  std::string* pWire) {
  pWire->append({char(kIac), char(kSb), char(kComPort), char(command)});
  // Values need the doubling as well, or an 0xFF in one would be read as the start of the closing
  // sequence. The line-state mask goes out as FF FA 2C 0A 1E FF F0.
  EncodeData(value, pWire);
  pWire->append({char(kIac), char(kSe)});
}

void TelnetComClient::Subnegotiation() {
  // The last test drops client-side command numbers and keeps the subtraction below from going
  // negative. 2C 65 00 00 25 80 becomes command 1 with four value bytes, a speed of 9600.
  if (sub_.size() < 2 || sub_[0] != kComPort || sub_[1] < kServerOffset) return;
  Answer(sub_[1] - kServerOffset,
         std::span<const unsigned char>(sub_).subspan(2));
}

void TelnetComClient::Answer(unsigned command,
                             std::span<const unsigned char> value) {
  uint32_t asked = 0;
  // Takes the oldest pending value into asked, so it must run before any comparison with asked;
  // the && chains below depend on that order. False means nothing was pending.
  auto expected = [&](size_t slot) {
    if (asked_[slot].empty()) return false;
    asked = asked_[slot].front();
    asked_[slot].pop_front();
    return true;
  };
  auto note = [&](const std::string& want, const std::string& have) {
    notes_.push_back("setting not taken: " + want + " (the server has " + have +
                     ")");
  };
  unsigned v = value.empty() ? 0 : value[0];
  switch (command) {
    case kSetBaudRate: {
      // The length is tested first, so a short answer is ignored without using up the pending
      // value.
      if (value.size() < 4 || !expected(command)) return;
      uint32_t got = uint32_t(value[0]) << 24 | uint32_t(value[1]) << 16 |
                     uint32_t(value[2]) << 8 | value[3];
      if (got != asked)
        note("speed " + std::to_string(asked), std::to_string(got));
      return;
    }
    case kSetDataSize:
      if (!value.empty() && expected(command) && v != asked)
        note(std::to_string(asked) + " data bits", std::to_string(v));
      return;
    case kSetParity:
      if (!value.empty() && expected(command) && v != asked)
        note(std::string(ParityName(asked)) + " parity",
             std::string(ParityName(v)) + " parity");
      return;
    case kSetStopSize:
      if (!value.empty() && expected(command) && v != asked)
        note(std::string(StopName(asked)) + " stop bits", StopName(v));
      return;
    case kSetControl:
      // Values 1 to 3 answer a flow request and 5 or 6 a break. An empty answer reads as 0 and
      // falls in neither group.
      if (v >= 1 && v <= 3) {
        if (expected(command) && v != asked) note(FlowName(asked), FlowName(v));
      } else if (v == kBreakOn || v == kBreakOff) {
        // ser2net answers every break command "on", so only an "off" for
        // an "on" is a refusal.
        if (expected(kPendingBreak) && v == kBreakOff && asked == kBreakOn)
          note("break on", "it off");
      }
      return;
    case kNotifyLineState:
      // Bits are added to those already held, so several reports between two calls of
      // TakeLineErrors are merged.
      if (v & 0x10) lineErrors_ |= CE_BREAK;
      if (v & 0x08) lineErrors_ |= CE_FRAME;
      if (v & 0x04) lineErrors_ |= CE_RXPARITY;
      if (v & 0x02) lineErrors_ |= CE_OVERRUN;
      return;
    case kNotifyModemState:
      // Nothing in the layer reports the modem lines; taken and let go.
      return;
    case kFlowControlSuspend:
      // Just the flag changes here; EncodeData does not look at it, so holding data back is left
      // to its caller.
      fSuspended_ = true;
      return;
    case kFlowControlResume:
      fSuspended_ = false;
      return;
    default:
      return;
  }
}

// False while the offer is unanswered, when the option is neither on nor refused.
bool TelnetComClient::Settled() const {
  const Option& o = options_[kComPort];
  return o.fUs || fRefused_;
}

WORD TelnetComClient::TakeLineErrors() {
  WORD errors = lineErrors_;
  lineErrors_ = 0;
  return errors;
}

std::vector<std::string> TelnetComClient::TakeNotes() {
  std::vector<std::string> notes;
  // The swap leaves notes_ empty, so each note is handed out once.
  notes.swap(notes_);
  return notes;
}

}  // namespace wpl::serial
