// The terminal's screen model as text, for people reading a replay.
#pragma once

#include <string>

// The 25 rows, one line each without trailing spaces, then the cursor's row
// and column (counted from 0, as the screen model counts) and the video mode.
// Characters the host stored that cannot be shown (control codes) are dots,
// so that every column stays where it is on the screen.
std::string ScreenReport();
