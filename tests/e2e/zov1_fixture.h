// The program on a real display for an end-to-end test: SDL2 under its own
// Xvfb, run in the samples folder with COM1 on a pseudo-terminal whose
// master side the test holds, driven with xdotool and read back through the
// probe interface.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "headless_terminal.h"
#include "json.h"
#include "program_session.h"
#include "tree_reading.h"
#include "pty_host.h"
#include "wpl/surface.h"

namespace zov1_e2e {

// The bound of every wait for the program.
constexpr int kMs = 20000;

using e2e::Box;
using e2e::BoxOf;
using e2e::Child;

class Zov1OnDisplay : public testing::Test {
 protected:
  // Before any member of a test measures the system font: the program gets
  // no platform settings from the test's environment, so whatever the test
  // draws for comparison must find the font the same way.
  Zov1OnDisplay() { unsetenv("WPL_FONT"); }
  // Starts the program and waits for its main window.
  void SetUp() override;
  // The device behind COM1: the test's pseudo-terminal unless a test has
  // another host.
  virtual std::string Com1Path() { return host_.SlavePath(); }

  e2e::ProgramSession& Session() { return *session_; }
  serial_test::PtyHost& Host() { return host_; }

  // The window of that class (and text, unless empty) once it is visible.
  std::optional<e2e::Json> WaitForWindow(std::string_view cls,
                                         std::string_view text = {});
  // Waits until no visible window has that class (and text), or the
  // program has ended.
  testing::AssertionResult WaitUntilGone(std::string_view cls,
                                         std::string_view text = {});

  // Waits until the window with this handle is the active one.
  testing::AssertionResult WaitUntilActive(int hwnd);

  // Keys in xdotool's names ("alt+a", "Return").
  testing::AssertionResult Keys(const std::string& keys);
  // Text typed key by key.
  testing::AssertionResult Type(const std::string& text);
  // Opens a popup of the active window's menu with its Alt mnemonic (or
  // the system menu with "alt+space"), waits until it shows and chooses the
  // item by its mnemonic key.
  testing::AssertionResult ChooseMenu(const std::string& popupKeys,
                                      const std::string& itemKey);
  // A left click at the middle of a tree rectangle, or `dy` pixels below
  // its top edge when dy is given (a caption).
  testing::AssertionResult ClickIn(const e2e::Json& rect,
                                   std::optional<int> dy = std::nullopt);

  // What the program sent to the host, once `n` bytes are in or the bound
  // of every wait has passed.
  std::string Received(size_t n);

  // The desktop's screen as the program shows it.
  std::optional<wpl::Surface> Screen();

  // Waits until the terminal's client area shows what `reference` drew
  // from the same bytes, the cursor's cell (where the caret blinks) left
  // out.  `more` runs before each look, to feed the reference what has
  // come since.
  testing::AssertionResult TerminalShows(
      const Box& client, HeadlessTerminal& reference,
      const std::function<void()>& more = [] {});

  // Waits for the program's end and expects exit code 0.
  testing::AssertionResult ExitsWithZero();

 private:
  serial_test::PtyHost host_;
  std::unique_ptr<e2e::ProgramSession> session_;
};

}  // namespace zov1_e2e
