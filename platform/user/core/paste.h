// Pasting by typing: a middle click types the host's text into the focused
// window as key input, one character at a time at the pace of the slowest
// open serial line, so that a host at the other end loses nothing.  Any key
// or other button pressed meanwhile stops the rest.
#pragma once

#include <cstdint>
#include <optional>

#include "screen/backend.h"

namespace wpl::user {

// Looks at an event from the display before it becomes input: true when
// the paste took it (the middle button).  Line ends of the text become
// Enter, Tab stays; other control characters are left out, since they
// would reach the host as commands.
bool TakenForPaste(const InputEvent& ev);
// Queues the keys of the next character when it is due by `now`.
void TypeDuePaste(uint64_t now);
// When the next character is due; none when no paste is going on.
std::optional<uint64_t> NextPasteDue();

}  // namespace wpl::user
