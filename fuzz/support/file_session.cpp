/*
 * Runs libFuzzer's driver inside the script of a headless desktop, so that inputs can exercise
 * code that needs a window. RunFuzzer stores the desktop's driver and the owner window, and
 * CallInMessageLoop uses both, so it may be called only while RunFuzzer is running.
 */
#include "fuzz/support/file_session.h"

#include "fuzz/finding.h"
#include "test_support.h"
#include "wpl/headless.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*pfnInput)(const uint8_t*, size_t));

namespace zovfuzz {
namespace {

wpl::headless::Driver* pDriver;
HWND hwndOwner;

}  // namespace

int RunFuzzer(int* argc, char*** argv, SetupProc pfnSetup, InputProc pfnInput) {
  int result = 0;
  wpl::headless::Run(wpl::headless::MessageLoop, [&](wpl::headless::Driver& d) {
    pDriver = &d;
    hwndOwner = zovtest::CreateCallerWindow("fuzz", 400, 300);
    pfnSetup(hwndOwner);
    d.Settle();
    result = LLVMFuzzerRunDriver(argc, argv, pfnInput);
  });
  return result;
}

std::vector<std::string> CallInMessageLoop(
    const std::function<void(HWND)>& fn) {
  auto boxes = zovtest::CallInWindow(*pDriver, hwndOwner, fn);
  // Finding does not return, so boxes holds a value below.
  if (!boxes) Finding("the call waits, but shows no message box");
  std::vector<std::string> texts;
  for (const zovtest::Box& box : *boxes) texts.push_back(box.text);
  return texts;
}

}  // namespace zovfuzz
