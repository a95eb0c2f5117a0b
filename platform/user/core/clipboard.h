// The clipboard of the desktop.  Its CF_TEXT is the host desktop's
// clipboard: what the program puts there other programs can paste, and what
// they copy the program finds there.  Other formats stay inside the program.
#pragma once

#include <optional>
#include <string>

namespace wpl::user {

// The host's text for a paste with the middle button: the primary selection
// when it holds text, otherwise the clipboard; none when neither holds any.
std::optional<std::string> HostTextForMiddleClick();

}  // namespace wpl::user
