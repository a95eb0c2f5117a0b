// Painting and scrolling an edit control the size of a viewer window that
// holds 23,999 bytes, in the headless desktop.
#include <benchmark/benchmark.h>

#include <string>

#include "user/core/desktop.h"
#include "windows.h"
#include "wpl/headless.h"

namespace {

// The text is one byte under MAX_FILE_BYTES, the longest that LoadTextFile accepts. Lines are 64
// to 66 bytes, so 365 whole ones make 23,980 and the 366th is cut after 19 bytes.
std::string ItemText() {
  std::string s;
  for (int i = 0; s.size() < 23999; ++i)
    s += "Item line " + std::to_string(i) +
         "\tA conference entry with some text to fill the row.\r\n";
  s.resize(23999);
  return s;
}

// Only registers: the lambdas keep a copy of the handle and run later, inside
// RunSpecifiedBenchmarks, so the window must live until that returns.
void RegisterBenchmarks(HWND hwndEdit) {
  benchmark::RegisterBenchmark("EditFullRepaint", [=](benchmark::State& st) {
    SendMessage(hwndEdit, EM_LINESCROLL, 0, MAKELONG(100, 0));
    for (auto _ : st) {
      InvalidateRect(hwndEdit, nullptr, FALSE);
      // InvalidateRect only marks the area; UpdateWindow has it painted at once, within the
      // measured iteration.
      UpdateWindow(hwndEdit);
    }
  });
  // A page down and back up per two iterations, each painted.
  benchmark::RegisterBenchmark("EditScrollPage", [=](benchmark::State& st) {
    RECT rc;
    GetClientRect(hwndEdit, &rc);
    // Whole 16-pixel rows in the client area: a height of 410 gives 25.
    short page = static_cast<short>(rc.bottom / 16);
    short step = page;
    for (auto _ : st) {
      SendMessage(hwndEdit, EM_LINESCROLL, 0, MAKELONG(step, 0));
      UpdateWindow(hwndEdit);
      // Turning the sign keeps the view between the same two places, however many iterations run.
      step = static_cast<short>(-step);
    }
  });
  // The same, with the screen composed and presented each time.
  benchmark::RegisterBenchmark(
      "EditScrollPageComposed", [=](benchmark::State& st) {
        RECT rc;
        GetClientRect(hwndEdit, &rc);
        short step = static_cast<short>(rc.bottom / 16);
        for (auto _ : st) {
          SendMessage(hwndEdit, EM_LINESCROLL, 0, MAKELONG(step, 0));
          UpdateWindow(hwndEdit);
          wpl::user::ComposeScreen();
          step = static_cast<short>(-step);
        }
      });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string text = ItemText();
  // The window is made and measured inside this callback, while the headless desktop runs;
  // PostQuitMessage then ends the message loop.
  wpl::headless::Run(wpl::headless::MessageLoop, [&](wpl::headless::Driver& d) {
    HWND hwndEdit = CreateWindow("edit", "",
                                 WS_POPUP | WS_VISIBLE | WS_BORDER |
                                     WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                     ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                 100, 100, 660, 440, 0, 0, 1, nullptr);
    SetWindowText(hwndEdit, text.c_str());
    d.Settle();
    RegisterBenchmarks(hwndEdit);
    benchmark::RunSpecifiedBenchmarks();
    DestroyWindow(hwndEdit);
    PostQuitMessage(0);
    d.Settle();
  });
  benchmark::Shutdown();
  return 0;
}
