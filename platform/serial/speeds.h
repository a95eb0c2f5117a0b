// The line speeds the serial layer can set, in bits per second, with the
// termios code of each.
#pragma once

#include <termios.h>

#include "windows.h"

namespace wpl::serial {

// The termios code for `dwBaud`, or B0 when the layer cannot set that speed.
speed_t SpeedCode(DWORD dwBaud);

// The speed in bits per second of a termios code, or 0 for one not listed.
DWORD SpeedValue(speed_t code);

}  // namespace wpl::serial
