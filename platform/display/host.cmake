# The host side of the display: the platform settings, the SDL2 backend, the
# probe interface and the program entry (wpl::RunProgram).
find_package(X11 REQUIRED)
add_library(wpl_host STATIC
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_errors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probe_tree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host.cpp
)
# What --version says.
target_compile_definitions(wpl_host PRIVATE WPL_VERSION="${PROJECT_VERSION}")
target_link_libraries(wpl_host PUBLIC wpl_headers wpl_gdi wpl_user wpl_display
  wpl_res PkgConfig::SDL2 Threads::Threads PRIVATE X11::X11)
