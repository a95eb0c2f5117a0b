/*
 * Decides from the arguments alone whether the program may start. A returned answer carries the
 * exit code and the text for each stream; the caller has to print it. Help builds its list from
 * the known settings, so a setting added there appears without a change here.
 */
#include "host/command_line.h"

#include <string_view>

#include "host/settings.h"

namespace wpl {
namespace {

// Usage errors, as the shells and getopt programs report them.
constexpr int kUsageError = 2;

std::string Help(const std::string& name) {
  std::string text = "Usage: " + name +
                     " [--help | --version]\n"
                     "\n"
                     "Takes no other arguments.  The platform's settings "
                     "come from the environment:\n";
  constexpr size_t kIndent = 15;
  for (const SettingInfo& s : KnownSettings()) {
    std::string line = "  " + std::string(s.name);
    // This pads the name to the column of the meanings and would cut one longer than 13
    // characters.
    line.resize(kIndent, ' ');
    for (char c : s.meaning) {
      line += c;
      if (c == '\n') line.append(kIndent, ' ');
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace

std::optional<CommandLineAnswer> AnswerCommandLine(
    const std::string& name, std::span<const char* const> args) {
  bool help = false;
  bool version = false;
  for (std::string_view arg : args) {
    if (arg == "--help") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else {
      std::string what =
          arg.starts_with('-') ? "unknown option " : "no arguments are taken: ";
      // The first unknown argument decides at once, even after --help. Otherwise --help wins over
      // --version.
      return CommandLineAnswer{kUsageError,
                               {},
                               name + ": " + what + std::string(arg) +
                                   " (try " + name + " --help)\n"};
    }
  }
  if (help) return CommandLineAnswer{0, Help(name), {}};
  if (version) return CommandLineAnswer{0, name + " " WPL_VERSION "\n", {}};
  return std::nullopt;
}

}  // namespace wpl
