/*
 * Translates between bits per second and termios codes by searching one table, so both directions
 * know the same speeds. A miss gives B0 or 0, neither of which is in the table, so callers can
 * test for it.
 */
#include "serial/speeds.h"

#include <array>

namespace wpl::serial {

namespace {

struct Speed {
  DWORD dwBaud;
  speed_t code;
};

// The usual speeds of serial lines from 110 bits per second upwards.
constexpr std::array<Speed, 17> kSpeeds{{
    {110, B110},
    {150, B150},
    {200, B200},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {1800, B1800},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
    {460800, B460800},
    {921600, B921600},
}};

}  // namespace

speed_t SpeedCode(DWORD dwBaud) {
  for (const Speed& s : kSpeeds)
    if (s.dwBaud == dwBaud) return s.code;
  return B0;
}

DWORD SpeedValue(speed_t code) {
  for (const Speed& s : kSpeeds)
    if (s.code == code) return s.dwBaud;
  return 0;
}

}  // namespace wpl::serial
