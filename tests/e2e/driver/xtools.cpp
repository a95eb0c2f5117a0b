#include "xtools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "gdi/gdi_internal.h"
#include "process.h"

namespace e2e {
namespace {

constexpr int kToolMs = 20000;

}  // namespace

bool XTools::RunTool(const std::vector<std::string>& argv) {
  std::string error;
  std::unique_ptr<Process> tool =
      Process::Start(argv, CleanEnvironment({"DISPLAY=" + display_}), &error);
  if (!tool) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  std::optional<int> status = tool->WaitExit(kToolMs);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    std::fprintf(stderr, "%s failed: %s\n", argv[0].c_str(),
                 tool->Stderr().c_str());
    return false;
  }
  return true;
}

bool XTools::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunTool(argv);
}

bool XTools::Click(int x, int y) {
  return Xdotool(
      {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

bool XTools::Type(const std::string& text) {
  return Xdotool({"type", "--delay", "30", "--", text});
}

bool XTools::Key(const std::string& keys) { return Xdotool({"key", keys}); }

bool XTools::Screenshot(wpl::Surface* pOut) {
  char path[] = "/tmp/wpl-e2e-shot-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  bool ok = RunTool({"/usr/bin/import", "-display", display_, "-window", "root",
                     std::string("png:") + path}) &&
            wpl::gdi::ReadPng(path, *pOut);
  unlink(path);
  return ok;
}

}  // namespace e2e
