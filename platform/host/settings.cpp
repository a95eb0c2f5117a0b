/*
 * Turns the WPL_ part of an environ-style array into a Settings value. One pass over the entries
 * splits each at its first equals sign and hands the value to the reader for that name, which
 * either stores a parsed value or adds a line to the problem list and leaves the field as it was.
 * Defaults come from the member initialisers of Settings, so a rejected value needs no reset. The
 * table of names feeds the help listing and also decides which names count as unknown, so a new
 * setting needs a row here even when its value is read elsewhere.
 */
#include "host/settings.h"

#include <sys/un.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace wpl {
namespace {

constexpr std::string_view kPrefix = "WPL_";
// A name with a row here but no branch in ReadSettings, such as WPL_FONT, is passed over without a
// complaint.
constexpr SettingInfo kSettings[] = {
    {"WPL_DISPLAY",
     "auto (the default: x11 where DISPLAY answers, else sdl),\n"
     "x11 (a window on the X server, through Xlib),\n"
     "sdl (a window on X11 or Wayland, through SDL)\n"
     "or headless (the screen in memory; needs WPL_PROBE)"},
    {"WPL_SCREEN", "size of the desktop, WIDTHxHEIGHT (default 1024x768)"},
    {"WPL_SCALE",
     "the host window's first size, a multiple of the desktop\n"
     "from 1 to 8, or auto (the default: the largest that fits)"},
    {"WPL_FONT", "font file of the system font (default: Terminus 8x16)"},
    {"WPL_COM1",
     "line behind COM1: a device (default /dev/ttyS0),\n"
     "rfc2217://HOST:PORT or tcp://HOST:PORT"},
    {"WPL_COM2", "line behind COM2 (default /dev/ttyS1)"},
    {"WPL_PROBE", "Unix socket on which the program answers probe requests"},
};

// Room for a small dialog at least, and little enough that a typo cannot ask
// for gigabytes of framebuffer.
constexpr int kMinScreenSide = 320;
constexpr int kMaxScreenSide = 8192;

constexpr int kMaxScale = 8;

// The number must fill the whole text: "768x2" stops at the x and fails, and from_chars takes
// neither leading blanks nor a plus sign. *pValue may already be overwritten when the range check
// fails, so callers pass a scratch variable.
bool ParseSide(std::string_view text, int* pValue) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *pValue);
  return ec == std::errc() && ptr == end && *pValue >= kMinScreenSide &&
         *pValue <= kMaxScreenSide;
}

void ReadDisplay(std::string_view value, Settings* pSettings,
                 std::vector<std::string>* pProblems) {
  if (value == "auto") {
    pSettings->display = DisplayKind::Auto;
  } else if (value == "x11") {
    pSettings->display = DisplayKind::X11;
  } else if (value == "sdl") {
    pSettings->display = DisplayKind::Sdl;
  } else if (value == "headless") {
    pSettings->display = DisplayKind::Headless;
  } else {
    pProblems->push_back("WPL_DISPLAY=" + std::string(value) +
                         " is not auto, x11, sdl or headless; using auto");
  }
}

void ReadScreen(std::string_view value, Settings* pSettings,
                std::vector<std::string>* pProblems) {
  // Splits at the first x of either case. Both sides go to locals first, so "1024x99" changes
  // neither dimension.
  size_t x = value.find_first_of("xX");
  int cx = 0;
  int cy = 0;
  if (x != std::string_view::npos && ParseSide(value.substr(0, x), &cx) &&
      ParseSide(value.substr(x + 1), &cy)) {
    pSettings->cxScreen = cx;
    pSettings->cyScreen = cy;
    return;
  }
  pProblems->push_back("WPL_SCREEN=" + std::string(value) +
                       " is not WIDTHxHEIGHT with sides from " +
                       std::to_string(kMinScreenSide) + " to " +
                       std::to_string(kMaxScreenSide) + "; using " +
                       std::to_string(pSettings->cxScreen) + "x" +
                       std::to_string(pSettings->cyScreen));
}

void ReadScale(std::string_view value, Settings* pSettings,
               std::vector<std::string>* pProblems) {
  if (value == "auto") {
    pSettings->scale = 0;
    return;
  }
  // Zero means auto inside Settings, yet a written "0" is refused here, because scale must be at
  // least 1.
  int scale = 0;
  const char* end = value.data() + value.size();
  auto [ptr, ec] = std::from_chars(value.data(), end, scale);
  if (!value.empty() && ec == std::errc() && ptr == end && scale >= 1 &&
      scale <= kMaxScale) {
    pSettings->scale = scale;
    return;
  }
  pProblems->push_back("WPL_SCALE=" + std::string(value) +
                       " is not auto or a whole number from 1 to " +
                       std::to_string(kMaxScale) + "; using auto");
}

void ReadProbe(std::string_view value, Settings* pSettings,
               std::vector<std::string>* pProblems) {
  if (value.empty()) return;
  // sun_path must also hold the terminating NUL, hence >=. With the 108 bytes Linux gives it, a
  // path of 107 bytes fits and one of 108 is refused.
  if (value.size() >= sizeof(sockaddr_un::sun_path)) {
    pProblems->push_back("WPL_PROBE path is longer than " +
                         std::to_string(sizeof(sockaddr_un::sun_path) - 1) +
                         " bytes; the probe is off");
    return;
  }
  pSettings->probePath = value;
}

}  // namespace

std::span<const SettingInfo> KnownSettings() { return kSettings; }

Settings ReadSettings(const char* const* envp,
                      std::vector<std::string>* pProblems) {
  Settings settings;
  // A null envp gives plain defaults. If a name occurs twice, a later usable value replaces the
  // earlier one.
  for (const char* const* p = envp; p && *p; ++p) {
    // The views borrow the environment's own characters; nothing is copied until a reader stores a
    // string.
    std::string_view entry = *p;
    if (!entry.starts_with(kPrefix)) continue;
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view name = entry.substr(0, eq);
    std::string_view value = entry.substr(eq + 1);
    if (name == "WPL_DISPLAY") {
      ReadDisplay(value, &settings, pProblems);
    } else if (name == "WPL_SCREEN") {
      ReadScreen(value, &settings, pProblems);
    } else if (name == "WPL_SCALE") {
      ReadScale(value, &settings, pProblems);
    } else if (name == "WPL_PROBE") {
      ReadProbe(value, &settings, pProblems);
    } else if (std::ranges::find(kSettings, name, &SettingInfo::name) ==
               std::end(kSettings)) {
      pProblems->push_back("unknown setting " + std::string(name) + " ignored");
    }
  }
  return settings;
}

}  // namespace wpl
