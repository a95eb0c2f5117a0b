/*
 * Exports one C-named function that opens the SDL display and hands its ownership to the caller.
 */
#include "screen/sdl_module.h"

#include "screen/sdl_backend.h"

extern "C" __attribute__((visibility("default"))) wpl::HostWindowBackend*
wpl_open_sdl_display(int cx, int cy, int scale, const char* title,
                     std::string* pError) {
  return wpl::SdlBackend::Open(cx, cy, scale, title, pError).release();
}
