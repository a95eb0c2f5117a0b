// How a program hands over to the platform: its main() calls RunProgram,
// which reads the platform settings, opens the display and calls WinMain.
#pragma once

#include <cstddef>

#include "windows.h"

namespace wpl {

using WinMainProc = int (*)(HANDLE, HANDLE, LPSTR, int);

// The program's compiled resources (.res format), linked into it.
struct ResourceBlob {
  const unsigned char* data;
  size_t size;
};

// Runs the program on the display the settings choose and returns its exit
// code.  Without a usable display it says so on stderr and returns non-zero.
int RunProgram(int argc, char** argv, WinMainProc pfnWinMain,
               ResourceBlob resources);

}  // namespace wpl
