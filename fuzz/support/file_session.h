// The program's file readers under the fuzzer, run as the program runs them:
// inside the message loop of a window on a headless desktop, every message
// box they show answered with Enter.  One desktop serves the whole run, as
// making one costs far more than an input; libFuzzer runs from the desktop's
// script, where any function of the layer may be called between steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace zovfuzz {

using InputProc = int (*)(const uint8_t* data, size_t size);
using SetupProc = void (*)(HWND hwndOwner);

// Starts the desktop with an owner window, calls setup with it, then runs
// libFuzzer with the command line and pfnInput for each input.
// Returns what libFuzzer returns.
int RunFuzzer(int* argc, char*** argv, SetupProc pfnSetup, InputProc pfnInput);

// Runs fn(hwndOwner) in the owner's message loop and answers each message
// box it shows with Enter.  Returns the texts of the boxes, in order.
std::vector<std::string> CallInMessageLoop(const std::function<void(HWND)>& fn);

}  // namespace zovfuzz
