// The window classes every desktop starts with: dialogs, popup menus and
// the predefined controls.
#pragma once

namespace wpl::user {

// Registers them on a fresh desktop.
void RegisterBuiltinClasses();

}  // namespace wpl::user
