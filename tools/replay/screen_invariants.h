// What the terminal's screen model promises after every byte the
// interpreter takes, for the tests and the fuzz target that hold it to it.
#pragma once

// The first promise broken, named for a report, or nullptr when all hold:
// the cursor on a cell of the screen, the caret's pixels derived from it,
// the parameter index within its slots, the video mode 0 or 1, pState at
// the start of one of the states, and every row still a string of 80
// characters.
const char* BrokenScreenInvariant();
