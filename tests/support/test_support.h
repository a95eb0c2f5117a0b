// Shared by the headless tests of the program: a fixture folder made the
// current directory, and the message boxes on the desktop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "windows.h"
#include "wpl/headless.h"

namespace zovtest {

using wpl::headless::Driver;

// A fresh folder, made the current directory while the object lives.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  void Write(const std::string& name, const std::string& bytes) const;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

std::string TextOf(HWND hwnd);

// The message box on top of the desktop, if one is open.
struct Box {
  HWND hwnd = 0;
  std::string caption;
  std::string text;
  std::string icon;  // "#32515" exclamation, "#32516" information, "" none
};
std::optional<Box> TopMessageBox(Driver& d);

// A hidden window whose procedure runs the calls of CallInWindow.
HWND CreateCallerWindow(const char* pszTitle, int cx, int cy);

// Calls fn(hwndCaller) inside the message loop, on hwndCaller (made by
// CreateCallerWindow), so that the message boxes it shows run as they would
// in the program, and closes each box with Enter.  Returns the boxes in the
// order they appeared; nothing when the call waits without showing one.
std::optional<std::vector<Box>> CallInWindow(
    Driver& d, HWND hwndCaller, const std::function<void(HWND)>& fn);

// CallInWindow on a desktop and a caller window of its own.
std::vector<Box> CallInMessageLoop(const std::function<void(HWND)>& fn);

}  // namespace zovtest
