// Clipboard text in its two forms: Windows-1252 with CR LF line ends for the
// program, UTF-8 with LF line ends for the host desktop.
#pragma once

#include <string>
#include <string_view>

namespace wpl::user {

// The program's text (up to its terminating zero) as the host writes it:
// CR LF becomes LF.
std::string HostTextFromAnsi(std::string_view ansi);
// The host's text (up to a zero, if it holds one) as the program reads it:
// LF becomes CR LF, and a character Windows-1252 has no byte for becomes
// '?', as Windows writes it.
std::string AnsiTextFromHost(std::string_view utf8);

}  // namespace wpl::user
