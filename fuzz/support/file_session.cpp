#include "fuzz/support/file_session.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "fuzz/finding.h"
#include "test_support.h"
#include "wpl/headless.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*pfnInput)(const uint8_t*, size_t));

namespace zovfuzz {
namespace {

wpl::headless::Driver* pDriver;
HWND hwndOwner;

// The readers open their files in the current directory, which becomes a
// scratch directory; the paths on the command line (corpora, artifacts,
// dictionary) keep meaning what they meant where the fuzzer was started.
std::vector<std::string> AbsolutePaths(int argc, char** argv) {
  static const char* const apszPathFlags[] = {
      "-artifact_prefix=",    "-exact_artifact_path=", "-dict=",
      "-merge_control_file=", "-features_dir=",        "-stop_file="};
  std::vector<std::string> args{argv[0]};
  bool fArtifacts = false;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg[0] != '-') {
      arg = std::filesystem::absolute(arg).string();
    } else {
      for (const char* pszFlag : apszPathFlags) {
        size_t cch = strlen(pszFlag);
        if (arg.compare(0, cch, pszFlag) != 0) continue;
        arg = pszFlag + std::filesystem::absolute(arg.substr(cch)).string();
        fArtifacts |= strcmp(pszFlag, "-artifact_prefix=") == 0 ||
                      strcmp(pszFlag, "-exact_artifact_path=") == 0;
      }
    }
    args.push_back(arg);
  }
  if (!fArtifacts)
    args.push_back(
        "-artifact_prefix=" + std::filesystem::current_path().string() + "/");
  return args;
}

}  // namespace

int RunFuzzer(int* argc, char*** argv, SetupProc pfnSetup, InputProc pfnInput) {
  std::vector<std::string> args = AbsolutePaths(*argc, *argv);
  std::vector<char*> argvAbsolute;
  for (std::string& arg : args) argvAbsolute.push_back(arg.data());
  argvAbsolute.push_back(nullptr);
  int argcAbsolute = int(args.size());
  char** ppArgv = argvAbsolute.data();

  zovtest::TempDir dir;
  int result = 0;
  wpl::headless::Run(wpl::headless::MessageLoop, [&](wpl::headless::Driver& d) {
    pDriver = &d;
    hwndOwner = zovtest::CreateCallerWindow("fuzz", 400, 300);
    pfnSetup(hwndOwner);
    d.Settle();
    result = LLVMFuzzerRunDriver(&argcAbsolute, &ppArgv, pfnInput);
  });
  return result;
}

std::vector<std::string> CallInMessageLoop(
    const std::function<void(HWND)>& fn) {
  auto boxes = zovtest::CallInWindow(*pDriver, hwndOwner, fn);
  if (!boxes) Finding("the call waits, but shows no message box");
  std::vector<std::string> texts;
  for (const zovtest::Box& box : *boxes) texts.push_back(box.text);
  return texts;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace zovfuzz
