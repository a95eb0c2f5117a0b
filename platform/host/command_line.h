// The command line of a program on the platform.  The program itself reads
// none: the platform answers --help and --version before it starts and
// refuses everything else, so that a mistyped option is never ignored.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace wpl {

struct CommandLineAnswer {
  int exitCode = 0;
  std::string out;  // for stdout
  std::string err;  // for stderr
};

// What to answer to the arguments (argv without argv[0]) of the program
// called `name`; nothing when the program is to run.
std::optional<CommandLineAnswer> AnswerCommandLine(
    const std::string& name, std::span<const char* const> args);

}  // namespace wpl
