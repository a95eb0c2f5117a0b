// Translation between device control blocks and termios settings, pure so
// that tests can check exactly what a block asks of the device.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

#include "windows.h"

namespace wpl::serial {

// The speed a block asks for: BaudRate, or dwBaudRate when BaudRate is 0
// (speeds above 65535 do not fit BaudRate).
DWORD DcbSpeed(const DCB& dcb);
// Writes `dwBaud` into both fields, BaudRate being 0 when it does not fit.
void SetDcbSpeed(DCB* pdcb, DWORD dwBaud);

// A UART sends one and a half stop bits only with five data bits, and two
// only with more.
bool StopBitsFit(BYTE byteSize, BYTE stopBits);

// Raw-mode settings for `dcb`: its speed, data bits, parity (mark and space
// through CMSPAR), stop bits and the flow control it asks for, CLOCAL and
// CREAD, reads that return what is there (VMIN 1, VTIME 0) and breaks that
// are not delivered as bytes.  Returns 0, or IE_BAUDRATE, IE_BYTESIZE or
// IE_DEFAULT for a block that cannot be set, leaving `*pt` untouched.
int TermiosFromDcb(const DCB& dcb, termios* pt);

// A block with the speed and character format of `t` and no flow control,
// for a port nobody has set yet.  A speed the layer does not set reads as
// 9600.
DCB DcbFromTermios(const termios& t, BYTE id);

// One description for each setting of `wanted` that `got` (read back from
// the device) does not have, e.g. "7 data bits (the device has 8)".
std::vector<std::string> UnappliedSettings(const termios& wanted,
                                           const termios& got);

}  // namespace wpl::serial
