// The client side of the Telnet COM-PORT-OPTION (RFC 2217): negotiation,
// data with 0xFF doubled, the line's settings and break sent as commands,
// the server's answers compared with what was asked.  Pure: bytes in,
// bytes out, so that tests and the fuzzer can drive it without a socket.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "windows.h"

namespace wpl::serial {

// What a line is set to, in the option's own terms.
struct ComSettings {
  uint32_t baud = 9600;
  uint8_t dataBits = 8;
  uint8_t parity = 1;    // 1 none, 2 odd, 3 even, 4 mark, 5 space
  uint8_t stopBits = 1;  // 1 one, 2 two, 3 one and a half
  uint8_t flow = 1;      // 1 none, 2 XON/XOFF, 3 RTS/CTS
};

// The settings of `dcb` (already checked by TermiosFromDcb).
ComSettings ComSettingsFromDcb(const DCB& dcb);

class TelnetComClient {
 public:
  // The offers that open a session: binary both ways, the option itself
  // and no go-aheads.
  void Start(std::string* pWire);

  // Decodes what the server sent: data bytes are appended to `*pData` (never
  // more than in.size()), answers to its negotiation to `*pWire`.  A command
  // split across calls is carried over.
  void Receive(std::span<const unsigned char> in, std::string* pData,
               std::string* pWire);

  // Asks for `settings` now, or as soon as the server takes the option.
  void Configure(const ComSettings& settings, std::string* pWire);
  // Asks for the break on or off; false while the server does not (yet)
  // take the option.
  bool SetBreak(bool fOn, std::string* pWire);

  // Appends `data` with every 0xFF doubled.
  static void EncodeData(std::span<const unsigned char> data,
                         std::string* pWire);

  // True between the server's FLOWCONTROL-SUSPEND and -RESUME.
  bool Suspended() const { return fSuspended_; }
  // True once the server has answered the offer of the option, either way.
  bool Settled() const;
  // True once the server refused the option: settings stay local.
  bool Refused() const { return fRefused_; }
  // The line errors the server reported (CE_ bits), cleared by the call.
  WORD TakeLineErrors();
  // Lines for stderr: settings the server did not take, a refused option.
  std::vector<std::string> TakeNotes();

 private:
  enum class State { kData, kIac, kOption, kSub, kSubIac };
  struct Option {
    bool fUs = false, fUsAsked = false;
    bool fHim = false, fHimAsked = false;
  };

  void Request(unsigned char verb, unsigned char option, std::string* pWire);
  void Negotiate(unsigned char verb, unsigned char option, std::string* pWire);
  void Subnegotiation();
  void Answer(unsigned command, std::span<const unsigned char> value);
  void SendSettings(std::string* pWire);
  void Ask(size_t slot, uint32_t value);
  void SendCommand(unsigned char command, std::span<const unsigned char> value,
                   std::string* pWire);

  State state_ = State::kData;
  unsigned char verb_ = 0;
  std::vector<unsigned char> sub_;
  bool fSubTooLong_ = false;
  std::array<Option, 256> options_{};
  ComSettings wanted_;
  bool fConfigured_ = false;
  // The values asked for and not yet answered, oldest first, for each
  // command: a request sent while another is in flight (break on, then off)
  // is held to its own answer.  An answer nobody asked for is the server's
  // own news, not a refusal.
  std::array<std::deque<uint32_t>, 16> asked_{};
  bool fSuspended_ = false;
  bool fRefused_ = false;
  WORD lineErrors_ = 0;
  std::vector<std::string> notes_;
};

}  // namespace wpl::serial
