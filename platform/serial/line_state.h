// The state of a port's line as the user would put it, for the host
// window's title.
#pragma once

namespace wpl::serial {

enum class LineState {
  kUnused,  // the program never asked for the port
  kNone,    // opening failed, or the port was closed
  kOpen,
  kLost,  // opened, and the device has gone since
};

// The state of port `index` (0 for COM1).
LineState PortLineState(int index);

}  // namespace wpl::serial
