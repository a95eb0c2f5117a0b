// The network lines a port can be pointed at instead of a device:
// rfc2217://HOST:PORT (a terminal server that carries the line's settings)
// and tcp://HOST:PORT (raw bytes).
#pragma once

#include <string>
#include <string_view>

namespace wpl::serial {

struct NetAddress {
  enum class Kind { kNone, kRfc2217, kTcp, kBad };
  Kind kind = Kind::kNone;
  std::string host;  // without the brackets of an IPv6 literal
  std::string port;  // a number or a service name
};

// kNone for anything that is not one of the two schemes (a device path),
// kBad for one of them without a usable HOST:PORT.  An IPv6 address is
// written in brackets: rfc2217://[::1]:2000.
NetAddress ParseNetAddress(std::string_view text);

}  // namespace wpl::serial
