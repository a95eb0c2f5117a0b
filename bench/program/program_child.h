// One run of the real program on a fresh headless desktop, in a child
// process so that every run starts as a new process does (its globals, the
// font, the desktop), in a folder of its own with the host on a
// pseudo-terminal as COM1.  The script measures and hands its figures back.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "program_fixture.h"
#include "wpl/headless.h"

namespace zovbench {

// Files of the program's folder: name and bytes.
using Files = std::vector<std::pair<std::string, std::string>>;

// What a script gets: the desktop, the host's end of the line, and where
// its figures and, when a check fails, the reason go.
struct Session {
  wpl::headless::Driver& d;
  zovtest::ProgramHost& host;
  std::vector<double>& figures;
  std::string& error;
};
using ProgramScript = std::function<void(Session&)>;

struct ChildResult {
  std::string error;  // empty when the run and its checks succeeded
  std::vector<double> figures;
  double peakResidentMb = 0;  // of the child process, from wait4
};

ChildResult RunProgram(const Files& files, const ProgramScript& script);

}  // namespace zovbench
