// The serial ports the layer knows and the device each one opens.
#pragma once

#include <string>
#include <string_view>

namespace wpl::serial {

constexpr int kComPorts = 2;

// The index of a port name, "COM1" -> 0 and "COM2" -> 1 in either case, with
// or without a trailing colon; -1 for any other name.
int ComPortIndex(std::string_view name);

// "COM1" or "COM2" for an index from ComPortIndex.
const char* ComPortName(int index);

// The device path of a port: WPL_COM1 / WPL_COM2 when set and not empty,
// /dev/ttyS0 and /dev/ttyS1 otherwise.
std::string ComPortPath(int index);

}  // namespace wpl::serial
