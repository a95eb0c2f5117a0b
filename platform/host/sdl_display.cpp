#include "host/sdl_display.h"

#include <dlfcn.h>

#include "screen/sdl_module.h"

namespace wpl {

std::unique_ptr<HostWindowBackend> OpenSdlDisplay(int cx, int cy, int scale,
                                                  const char* title,
                                                  std::string* pError) {
  // A bare name: the program's run path says where its own module lies
  // (the build tree's modules, or the installed program's library folder).
  // The module stays loaded: the display lives until the process ends.
  void* module = dlopen(WPL_SDL_MODULE_NAME, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    *pError = std::string("cannot load SDL's display: ") + (why ? why : "");
    return nullptr;
  }
  auto open = reinterpret_cast<WplOpenSdlDisplay>(
      dlsym(module, "wpl_open_sdl_display"));
  if (!open) {
    *pError =
        "cannot load SDL's display: " WPL_SDL_MODULE_NAME " has no entry point";
    return nullptr;
  }
  return std::unique_ptr<HostWindowBackend>(open(cx, cy, scale, title, pError));
}

}  // namespace wpl
