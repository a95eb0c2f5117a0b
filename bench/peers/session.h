// One run of one terminal from its start to its end on an X server of its
// own, with the benchmark as the host on its line: start-up to the first
// painted window, idle CPU with the terminal open, the flood of the
// recorded host output, its last screen read back from the picture, the
// delay from key presses to their echo on the screen, and peak memory.
#pragma once

#include <string>
#include <vector>

#include "wpl/surface.h"

namespace peers {

enum class Terminal { kOurs, kXterm, kSt };
const char* Name(Terminal terminal);

struct Paths {
  std::string program;  // ours
  std::string samples;  // the folder it runs in
  std::string relay;    // what the peers run as their host's end
};

struct Settings {
  double idleSeconds;
  int keyPresses;
  // The program's display (WPL_DISPLAY: x11 or sdl); empty for its
  // default, which is Xlib's on an X server.
  std::string display;
};

struct Figures {
  double startupMs = 0;
  double idlePercent = 0;  // of a core
  double floodNsPerByte = 0;
  double peakRssMb = 0;
  double keyMedianMs = 0;
  int cellCx = 0;  // the cell size read from the last screen
  int cellCy = 0;
};

// Fills `figures`; false with the reason in `why` when a step failed or a
// check did not hold.  `reference` is what our screen model drew from the
// same bytes.
bool RunSession(Terminal terminal, const Paths& paths, const Settings& settings,
                const std::string& hostOutput, const wpl::Surface& reference,
                Figures& figures, std::string& why);

}  // namespace peers
