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

// The state of port `index` (0 for COM1).  A device that hung up while
// nothing read it is noticed here: what it still held goes to the receive
// queue and the device is let go.
LineState PortLineState(int index);

}  // namespace wpl::serial
