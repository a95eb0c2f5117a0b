// The parser of device definition strings behind BuildCommDCB, a pure
// function of its text so that it can be checked and fuzzed on its own.
#pragma once

#include <string_view>

#include "windows.h"

namespace wpl::serial {

// Parses "COM1:2400,E,7" and its variants, as MODE writes them: the port
// name in either case, a colon or spaces, the speed, the parity letter
// (N, E, O, M, S), the data bits (5-8) and optional stop bits (1, 1.5, 2),
// separated by commas, with spaces around every field.  On success fills
// Id, BaudRate, dwBaudRate, ByteSize, Parity and StopBits of `*pdcb` and
// returns true; on failure leaves `*pdcb` untouched.  Never reads outside
// `text`.
bool ParseCommDef(std::string_view text, DCB* pdcb);

}  // namespace wpl::serial
