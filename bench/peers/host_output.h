// What the host sends every terminal in the benchmark: a flood of numbered
// lines painted at cursor positions (checked on the program's screen model
// after every chunk while it is recorded), then a last screen of cells in
// reverse video that every terminal's picture is checked against.  Only
// what every terminal here understands alike is used, and nothing scrolls.
#pragma once

#include <cstddef>
#include <string>

class HeadlessTerminal;

namespace peers {

constexpr int kRows = 24;  // rows the host paints; the cursor parks below
constexpr int kCols = 80;

// Whether the last screen shows this cell in reverse video.  The first
// cell is, and its right and lower neighbours are not, so that a picture
// gives its cell size from that one block.
bool Reversed(int row, int col);

// The row of the last screen the echo of key presses goes to, and the
// column of the press numbered `press` from 0: the cells the last screen
// leaves plain, one after another.
constexpr int kEchoRow = 12;
int EchoColumn(int press);
// The host's answer to that press: its cell in reverse video.
std::string Echo(int press);

// floodBytes of lines, then the last screen, fed to `reference` chunk by
// chunk with the screen model checked after each.  Empty when a check
// failed, with the reason in `why`.
std::string RecordHostOutput(size_t floodBytes, HeadlessTerminal& reference,
                             std::string& why);

}  // namespace peers
