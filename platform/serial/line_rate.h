// How fast the program's open lines carry characters, for whoever feeds
// them faster than a user types (a paste).
#pragma once

#include <cstdint>

#include "windows.h"

namespace wpl::serial {

// Microseconds one character takes on a line of these settings: the start
// bit, the data bits, the parity bit and the stop bits.
uint64_t CharMicros(const DCB& dcb);

// The longest CharMicros of the ports open now; 0 when none is open.
uint64_t SlowestOpenLineCharMicros();

}  // namespace wpl::serial
