// BuildCommDCB's parser on any text.  A definition it refuses leaves the
// block untouched; one it takes fills only valid settings, is one the
// termios builder can set, and reads back the same when written out again in
// the canonical form.  BuildCommDCB itself sees the same bytes up to their
// first zero.
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/finding.h"
#include "serial/commdef.h"
#include "serial/devices.h"
#include "serial/speeds.h"
#include "serial/termios_dcb.h"

namespace {

[[noreturn]] void Broken(const char* what, std::string_view text) {
  Finding("%s (input \"%.*s\")", what, (int)text.size(), text.data());
}

DCB Filled(int byte) {
  DCB dcb;
  std::memset(&dcb, byte, sizeof dcb);
  return dcb;
}

void CheckTaken(const DCB& dcb, std::string_view text) {
  if (dcb.Id >= wpl::serial::kComPorts) Broken("port id", text);
  if (wpl::serial::SpeedCode(dcb.dwBaudRate) == B0) Broken("speed", text);
  if (dcb.BaudRate != (dcb.dwBaudRate <= 0xFFFF ? dcb.dwBaudRate : 0))
    Broken("16-bit speed", text);
  if (dcb.ByteSize < 5 || dcb.ByteSize > 8) Broken("data bits", text);
  if (dcb.Parity > SPACEPARITY) Broken("parity", text);
  if (!wpl::serial::StopBitsFit(dcb.ByteSize, dcb.StopBits))
    Broken("stop bits", text);

  // What BuildCommDCB accepts, SetCommState must be able to set.
  termios t{};
  if (wpl::serial::TermiosFromDcb(dcb, &t) != 0)
    Broken("taken definition cannot be set", text);

  static constexpr char achParity[] = "NOEMS";
  static constexpr const char* apszStop[] = {"1", "1.5", "2"};
  std::string canonical =
      std::string(wpl::serial::ComPortName(dcb.Id)) + ":" +
      std::to_string(dcb.dwBaudRate) + "," + achParity[dcb.Parity] + "," +
      std::to_string(dcb.ByteSize) + "," + apszStop[dcb.StopBits];
  DCB again{};
  if (!wpl::serial::ParseCommDef(canonical, &again))
    Broken("canonical form refused", text);
  if (again.Id != dcb.Id || again.dwBaudRate != dcb.dwBaudRate ||
      again.BaudRate != dcb.BaudRate || again.ByteSize != dcb.ByteSize ||
      again.Parity != dcb.Parity || again.StopBits != dcb.StopBits)
    Broken("canonical form reads back otherwise", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  DCB dcb = Filled(0xA5);
  const DCB before = dcb;
  if (wpl::serial::ParseCommDef(text, &dcb)) {
    DCB zeroed = Filled(0);
    wpl::serial::ParseCommDef(text, &zeroed);
    CheckTaken(zeroed, text);
  } else if (std::memcmp(&dcb, &before, sizeof dcb) != 0) {
    Broken("refused definition changed the block", text);
  }

  std::string sz(text.substr(0, text.find('\0')));
  DCB viaApi = Filled(0);
  DCB viaParser = Filled(0);
  int n = BuildCommDCB(sz.c_str(), &viaApi);
  bool fTaken = wpl::serial::ParseCommDef(sz, &viaParser);
  if (n != (fTaken ? 0 : -1) ||
      std::memcmp(&viaApi, &viaParser, sizeof viaApi) != 0)
    Broken("BuildCommDCB differs from its parser", text);
  return 0;
}
