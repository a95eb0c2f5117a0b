// The platform settings a run starts with, read from WPL_ environment
// variables.  The font (WPL_FONT) and the serial devices (WPL_COM1,
// WPL_COM2) are read by GDI and the serial functions themselves; here they
// only count as known names.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wpl {

// Auto: the X server DISPLAY names through Xlib when it answers, else SDL
// (Wayland, or a video driver SDL_VIDEODRIVER asks for).
enum class DisplayKind { Auto, X11, Sdl, Headless };

struct Settings {
  DisplayKind display = DisplayKind::Auto;
  int cxScreen = 1024;
  int cyScreen = 768;
  int scale = 0;  // the screen's whole multiple in the host window; 0: auto
  std::string probePath;  // empty: no probe interface
};

struct SettingInfo {
  std::string_view name;
  std::string_view meaning;  // for --help: lines of 60 characters at most
};

// Every WPL_ name the platform reads, in the order --help lists them.
std::span<const SettingInfo> KnownSettings();

// Reads the settings from an environ-style array.  Every unusable value or
// unknown WPL_ name adds one line to *pProblems; the setting keeps its
// default.
Settings ReadSettings(const char* const* envp,
                      std::vector<std::string>* pProblems);

}  // namespace wpl
