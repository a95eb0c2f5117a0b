/*
 * Splits the text of a network line into kind, host and port. The scheme sets the kind, and host
 * and port must each pass a character check. Text without a known scheme returns a default
 * NetAddress, while a known scheme with a faulty rest returns kBad.
 */
#include "serial/net_address.h"

namespace wpl::serial {

namespace {

bool IsPortText(std::string_view s) {
  if (s.empty() || s.size() > 32) return false;
  for (char c : s) {
    bool fOk = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
               (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    if (!fOk) return false;
  }
  return true;
}

bool IsHostText(std::string_view s, bool fBracketed) {
  // A DNS name in text form has at most 253 characters.
  if (s.empty() || s.size() > 253) return false;
  for (char c : s) {
    bool fOk = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
               (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == '_' ||
               (fBracketed && (c == ':' || c == '%'));
    if (!fOk) return false;
  }
  return true;
}

}  // namespace

NetAddress ParseNetAddress(std::string_view text) {
  NetAddress address;
  constexpr std::string_view kRfc2217 = "rfc2217://";
  constexpr std::string_view kTcp = "tcp://";
  if (text.starts_with(kRfc2217)) {
    address.kind = NetAddress::Kind::kRfc2217;
    text.remove_prefix(kRfc2217.size());
  } else if (text.starts_with(kTcp)) {
    address.kind = NetAddress::Kind::kTcp;
    text.remove_prefix(kTcp.size());
  } else {
    return address;
  }
  NetAddress bad;
  bad.kind = NetAddress::Kind::kBad;
  bool fBracketed = text.starts_with('[');
  std::string_view host, port;
  if (fBracketed) {
    size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() ||
        text[close + 1] != ':')
      return bad;
    // In "[::1]:23" the bracket closes at 4, so the host is the 3 characters from 1 and the port
    // starts at 6.
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    // An IPv6 address without brackets, as in "::1:23", splits at its last colon, but the host
    // "::1" then fails IsHostText.
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return bad;
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (!IsHostText(host, fBracketed) || !IsPortText(port)) return bad;
  address.host = host;
  address.port = port;
  return address;
}

}  // namespace wpl::serial
