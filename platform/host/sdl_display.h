// Opens SDL's display from its module (screen/sdl_module.h).
#pragma once

#include <memory>
#include <string>

#include "screen/host_window.h"

namespace wpl {

// nullptr with *pError set when the module cannot be loaded or SDL finds
// no usable display.
std::unique_ptr<HostWindowBackend> OpenSdlDisplay(int cx, int cy, int scale,
                                                  const char* title,
                                                  std::string* pError);

}  // namespace wpl
