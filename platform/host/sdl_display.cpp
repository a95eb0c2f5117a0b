#include "host/sdl_display.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

#include "screen/sdl_module.h"

namespace wpl {
namespace {

// The folders a dlopen by bare name from the program would search: its run
// path (the build tree's modules, or the installed program's library
// folder), LD_LIBRARY_PATH and the system's.  Asked of the loader rather
// than left to dlopen, which under a sanitizer searches the run path of
// the sanitizer's library instead.
std::vector<std::string> ModuleFolders() {
  std::vector<std::string> folders;
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size;
  if (!program) return folders;
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) {
    dlclose(program);
    return folders;
  }
  std::vector<std::max_align_t> buffer(
      size.dls_size / sizeof(std::max_align_t) + 1);
  auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) != 0 ||
      dlinfo(program, RTLD_DI_SERINFO, info) != 0) {
    dlclose(program);
    return folders;
  }
  for (unsigned i = 0; i < info->dls_cnt; ++i) {
    folders.emplace_back(info->dls_serpath[i].dls_name);
  }
  dlclose(program);
  return folders;
}

// The module stays loaded: the display lives until the process ends.
void* LoadModule(std::string* pError) {
  for (const std::string& folder : ModuleFolders()) {
    // A relative folder (an empty entry of a search path is one) names
    // wherever the program was started from: no place to load code from.
    if (folder.empty() || folder[0] != '/') continue;
    const std::string path = folder + "/" WPL_SDL_MODULE_NAME;
    if (access(path.c_str(), R_OK) != 0) continue;
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      return module;
    }
    const char* why = dlerror();
    *pError = std::string("cannot load SDL's display: ") + (why ? why : path);
    return nullptr;
  }
  *pError = "cannot load SDL's display: " WPL_SDL_MODULE_NAME
            " is not where the program looks for it";
  return nullptr;
}

}  // namespace

std::unique_ptr<HostWindowBackend> OpenSdlDisplay(int cx, int cy, int scale,
                                                  const char* title,
                                                  std::string* pError) {
  void* module = LoadModule(pError);
  if (!module) return nullptr;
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
