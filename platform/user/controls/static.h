// The predefined "static" window class: text left, centred or right aligned
// (word-wrapped), icons, and filled or framed rectangles.
#pragma once

namespace wpl::stat {

// Registers the class "static" for every instance of the program.
void RegisterStaticClass();

}  // namespace wpl::stat
