// The SDL display as a module the program loads only when it uses it, so
// that a run on Xlib's display loads none of SDL's libraries.  The module
// holds the SDL display and this one entry point.
#pragma once

#include <string>

#include "screen/host_window.h"

// The module's file name, found through the program's run path.
#define WPL_SDL_MODULE_NAME "wpl_sdl_display.so"

extern "C" {

// SdlBackend::Open; the caller owns the display.
using WplOpenSdlDisplay = wpl::HostWindowBackend* (*)(int cx, int cy, int scale,
                                                      const char* title,
                                                      std::string* pError);
wpl::HostWindowBackend* wpl_open_sdl_display(int cx, int cy, int scale,
                                             const char* title,
                                             std::string* pError);
}
