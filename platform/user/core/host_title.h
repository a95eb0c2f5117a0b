// The host window's title: the program's main window title and, while COM1
// is lost or could not be opened, a short word for the line's state, so that
// a user without a terminal on stderr still sees it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wpl::user {

// Gives the backend the title for the present state when it has changed.
// The title is empty while the program has no main window: the first
// top-level window without an owner that the program made and that still
// exists.
void UpdateHostTitle();
// While COM1 was open at the last update, when the loop should wake to look
// at the line again (once a second), so that a line nothing reads is still
// seen to go.
std::optional<uint64_t> NextLineLook();

}  // namespace wpl::user
