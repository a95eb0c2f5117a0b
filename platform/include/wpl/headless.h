// The headless desktop for tests: a program (its real WinMain, or the test's
// own window procedures) runs on an in-memory screen with a virtual clock, in
// lock-step with a test script.  The program runs until it would wait for
// input (nothing queued, nothing to paint, no timer due); then the script
// runs until one of its steps lets the program go on.  Only one of the two
// runs at any time, so the script may call any Windows function of the
// layer between its steps.  Steps run wherever the program waits, inside
// modal loops (menus, dialogs, message boxes) too.
//
//   auto result = wpl::headless::Run(WinMain, [](wpl::headless::Driver& d) {
//     HWND hwnd = d.FindWindow("MainClass", nullptr);
//     d.ClickClient(hwnd, 10, 10);
//     d.Key(VK_F4, 0);
//   });
//
// When the script returns while the program still runs, the harness ends the
// program and reports the run abandoned, so no run hangs on a box nobody
// closes; a test framework's adapter turns that into a failure.  The
// program's stack is unwound by an exception thrown from its wait for input
// and every window is freed without a message; code that sets global state
// around a modal loop should restore it in a destructor.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windows.h"
#include "wpl/host.h"

namespace wpl::headless {

struct Options {
  int cxScreen = 1024;
  int cyScreen = 768;
  // The program's resources; without any, those of the run before stay.
  ResourceBlob resources{nullptr, 0};
  const char* lpszCmdLine = "";
  int nCmdShow = SW_SHOWNORMAL;
  // Real time a program may run without waiting for input before the run is
  // given up as hung (the process then aborts with a message).
  int msHangLimit = 30000;
};

enum class Outcome {
  Returned,      // WinMain returned
  SessionEnded,  // the session was ended (WM_ENDSESSION went out)
  Abandoned,     // the script ended first; the harness ended the program
};

struct Result {
  Outcome outcome = Outcome::Returned;
  int exitCode = 0;  // WinMain's return value, when it returned
  // For an abandoned run: the top-level windows still open, "class 'title'"
  // each, one per line.
  std::string openWindows;
};

class Driver;
using Script = std::function<void(Driver&)>;

// Runs the program on a fresh headless desktop with the script.
Result Run(WinMainProc pfnWinMain, const Script& script,
           const Options& options = {});

// A WinMain for scripts that test the layer with window procedures of their
// own: the standard message loop, until WM_QUIT.  The script creates the
// windows itself; when it ends, the loop is sent WM_QUIT, and only a program
// still running after that (in a modal loop of its own) is abandoned.
int PASCAL MessageLoop(HANDLE hInstance, HANDLE hPrevInstance,
                       LPSTR lpszCmdLine, int nCmdShow);

class Session;

// The script's side of a run.  Every step that gives the program input
// settles afterwards: it returns when the program waits for input again.
class Driver {
 public:
  explicit Driver(Session& session) : session_(session) {}

  // Lets the program handle what the script's own calls caused (posted
  // messages, invalidated windows) until it waits again.
  void Settle();
  // False once WinMain returned or the session ended.
  bool ProgramRunning() const;

  // The virtual clock, in milliseconds since the run started.
  DWORD Now() const;
  // Moves the clock on; every timer and caret blink due meanwhile happens at
  // its own time, in order, each handled before the next.
  void AdvanceClock(DWORD ms);

  // The mouse, at screen coordinates; button 0 left, 1 right, 2 middle.
  void MouseMove(int x, int y);
  void MouseDown(int x, int y, int button = 0);
  void MouseUp(int x, int y, int button = 0);
  void Click(int x, int y, int button = 0);
  void DoubleClick(int x, int y);
  // Press at the start, moves in a few steps, release at the end.
  void Drag(int x0, int y0, int x1, int y1);
  // A left click at client coordinates of hwnd.
  void ClickClient(HWND hwnd, int x, int y);
  // The wheel turned by notches with the pointer at x, y; positive away
  // from the user.
  void Wheel(int x, int y, int notches);

  // The host desktop's clipboard (or its primary selection), as another
  // program sees it: UTF-8 text with LF line ends; none when it holds no
  // text.
  void SetHostClipboard(const std::string& utf8, bool fPrimary = false);
  std::optional<std::string> HostClipboard(bool fPrimary = false);

  // The keyboard: a virtual-key code and the character the key types (0 for
  // none, control codes included), as a display delivers them.
  void KeyDown(WORD vk, BYTE ch = 0);
  void KeyUp(WORD vk);
  void Key(WORD vk, BYTE ch = 0);
  // A key pressed while vkModifier (VK_CONTROL, VK_SHIFT, VK_MENU) is held.
  void KeyWith(WORD vkModifier, WORD vk, BYTE ch = 0);
  // Types Windows-1252 text key by key: letters, digits, punctuation of a
  // US keyboard (with Shift where it needs it), '\r', '\t', '\b', '\x1b'.
  void Type(std::string_view text);

  // The display asks to close (the host window closed, SIGTERM).
  void RequestClose();

  // Windows.  FindWindow looks at top-level windows, FindChild at every
  // descendant; a null class or title matches any.
  HWND FindWindow(LPCSTR lpszClass, LPCSTR lpszTitle) const;
  HWND FindChild(HWND hwndParent, LPCSTR lpszClass, LPCSTR lpszText) const;
  // Top-level windows, topmost first.
  std::vector<HWND> TopLevelWindows() const;

  // The title the host window would have.
  std::string HostTitle() const;

  // The screen, composed up to date.
  COLORREF ScreenPixel(int x, int y);
  // Pixels of colour cr inside rcScreen.
  int CountPixels(const RECT& rcScreen, COLORREF cr);
  bool SavePng(const std::string& path);

 private:
  Session& session_;
};

}  // namespace wpl::headless
