/*
 * Converts clipboard text between the program's form and the host's, cutting it at the first zero.
 */
#include "user/core/clipboard_text.h"

#include "charset/cp1252.h"

namespace wpl::user {

namespace {

std::string_view UpToZero(std::string_view s) {
  return s.substr(0, s.find('\0'));
}

}  // namespace

std::string HostTextFromAnsi(std::string_view ansi) {
  ansi = UpToZero(ansi);
  std::string lf;
  lf.reserve(ansi.size());
  for (size_t i = 0; i < ansi.size(); ++i) {
    // Only a CR directly before LF is dropped; a lone one stays.
    if (ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') continue;
    lf.push_back(ansi[i]);
  }
  return Utf8FromCp1252(lf);
}

std::string AnsiTextFromHost(std::string_view utf8) {
  const std::string ansi = Cp1252FromUtf8Text(UpToZero(utf8), '?');
  std::string crlf;
  crlf.reserve(ansi.size() + ansi.size() / 16);
  for (size_t i = 0; i < ansi.size(); ++i) {
    // An LF already preceded by CR is left alone, so CR LF does not become CR CR LF.
    if (ansi[i] == '\n' && (i == 0 || ansi[i - 1] != '\r'))
      crlf.push_back('\r');
    crlf.push_back(ansi[i]);
  }
  return crlf;
}

}  // namespace wpl::user
