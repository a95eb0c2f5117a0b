/*
 * Starts the tested program for a test, then drives it and waits for what it shows. SetUp creates
 * the session that the input, window and screen calls dereference, so they need a SetUp that
 * succeeded. Input goes out through session_, and what comes back is read from the window tree, a
 * screenshot or the pseudo-terminal in host_. The waits look again and again until their condition
 * holds or kMs has passed. Steps that can fail return an AssertionResult, so the calling test
 * decides whether to stop and the message tells what was seen last.
 */
#include "zov1_fixture.h"

#include <sys/wait.h>

#include <chrono>
#include <vector>

#include "app/globals.h"
#include "terminal/termscreen.h"
#include "wait.h"
#include "wpl/surface_dc.h"

namespace zov1_e2e {

namespace {

// The class name Windows uses for popup menu windows. ChooseMenu watches for it to learn when a
// menu has opened and closed.
constexpr std::string_view kPopupClass = "#32768";

}  // namespace

void Zov1OnDisplay::SetUp() {
  e2e::ProgramOptions options;
  options.path = ZOV1_PATH;
  options.dir = SAMPLES_DIR;
  // Com1Path is virtual, so a derived fixture can put another device here. It must be ready by
  // now, as the program gets its environment at the start.
  options.env = {"WPL_COM1=" + Com1Path()};
  std::string error;
  session_ = e2e::ProgramSession::Start(options, &error);
  // A fatal failure returns from SetUp, so the next check never dereferences a null session_.
  ASSERT_TRUE(session_) << error;
  ASSERT_TRUE(WaitForWindow("Zov1", "Orvane Test Application"))
      << session_->Program().Stderr();
}

std::optional<e2e::Json> Zov1OnDisplay::WaitForWindow(std::string_view cls,
                                                      std::string_view text) {
  return session_->WaitForWindow(cls, text, kMs);
}

testing::AssertionResult Zov1OnDisplay::WaitUntilGone(std::string_view cls,
                                                      std::string_view text) {
  if (e2e::WaitUntil(
          [&] {
            std::optional<e2e::Json> tree = session_->Tree();
            if (tree) return !e2e::FindWindow(*tree, cls, text);
            // A program that has ended shows no windows.
            return session_->WaitExit(0).has_value();
          },
          kMs)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "a window " << cls << " '" << text << "' is still there";
}

testing::AssertionResult Zov1OnDisplay::WaitUntilActive(int hwnd) {
  // Kept outside the lambda so that the failure message can name the window that was active at the
  // last look; 0 means that no tree could be read.
  int active = 0;
  if (e2e::WaitUntil(
          [&] {
            std::optional<e2e::Json> tree = session_->Tree();
            active = tree ? (*tree)["active"].AsInt() : 0;
            return active == hwnd;
          },
          kMs)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "window " << active << " is active, not " << hwnd;
}

testing::AssertionResult Zov1OnDisplay::Keys(const std::string& keys) {
  if (session_->X().Key(keys)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "xdotool key " << keys << " failed";
}

testing::AssertionResult Zov1OnDisplay::Type(const std::string& text) {
  if (session_->X().Type(text)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "xdotool type " << text << " failed";
}

testing::AssertionResult Zov1OnDisplay::ChooseMenu(const std::string& popupKeys,
                                                   const std::string& itemKey) {
  if (testing::AssertionResult r = Keys(popupKeys); !r) return r;
  // The item key must wait for the popup, or it would reach the window below as an ordinary key.
  if (!WaitForWindow(kPopupClass)) {
    return testing::AssertionFailure() << popupKeys << " opened no popup menu";
  }
  if (testing::AssertionResult r = Keys(itemKey); !r) return r;
  // Waiting for the menu to close keeps the test's next keys from going into it.
  return WaitUntilGone(kPopupClass);
}

testing::AssertionResult Zov1OnDisplay::ClickIn(const e2e::Json& rect,
                                                std::optional<int> dy) {
  Box box = BoxOf(rect);
  int x = (box.left + box.right) / 2;
  int y = dy ? box.top + *dy : (box.top + box.bottom) / 2;
  if (session_->Click(x, y)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no click at " << x << "," << y;
}

std::string Zov1OnDisplay::Received(size_t n) {
  return host_.Receive(n, std::chrono::milliseconds(kMs));
}

std::optional<wpl::Surface> Zov1OnDisplay::Screen() {
  std::optional<std::vector<uint8_t>> png = session_->Probe().Screen();
  wpl::Surface screen;
  // A failed probe and an undecodable picture look the same to the caller: no screen for now, so a
  // waiting caller can try again.
  if (!png || !wpl::gdi::DecodePng(*png, screen)) return std::nullopt;
  return screen;
}

testing::AssertionResult Zov1OnDisplay::TerminalShows(
    const Box& client, HeadlessTerminal& reference,
    const std::function<void()>& more) {
  std::string difference;
  if (e2e::WaitUntil(
          [&] {
            more();
            const wpl::Surface& want = reference.Pixels();
            // The smaller of both sizes is compared, so want.At stays inside the reference and the
            // screen is read within the client area.
            int cx = std::min(want.cx, client.right - client.left);
            int cy = std::min(want.cy, client.bottom - client.top);
            // The right and bottom edges are exclusive: with xMargin 0, cxChar 8 and nCol 2 the
            // skipped columns are 16 to 23. The cell is worked out anew at each look, since what
            // more() feeds can move the cursor.
            Box caret{xMargin + nCol * cxChar, yMargin + nRow * cyLine,
                      xMargin + (nCol + 1) * cxChar,
                      yMargin + (nRow + 1) * cyLine};
            std::optional<wpl::Surface> screen = Screen();
            if (!screen) return false;
            for (int y = 0; y < cy; ++y) {
              for (int x = 0; x < cx; ++x) {
                if (x >= caret.left && x < caret.right && y >= caret.top &&
                    y < caret.bottom)
                  continue;
                if (screen->At(client.left + x, client.top + y) !=
                    want.At(x, y)) {
                  // Overwritten at each look that finds a mismatch, so after a timeout the message
                  // describes the latest one.
                  difference = "first difference at " + std::to_string(x) +
                               "," + std::to_string(y) + " of the client area";
                  return false;
                }
              }
            }
            return true;
          },
          kMs)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << difference;
}

testing::AssertionResult Zov1OnDisplay::ExitsWithZero() {
  std::optional<int> status = session_->WaitExit(kMs);
  if (!status) return testing::AssertionFailure() << "still running";
  // The status is in the raw form of waitpid, and WEXITSTATUS means something only after WIFEXITED
  // has said yes.
  if (!WIFEXITED(*status)) {
    return testing::AssertionFailure()
           << "ended by signal " << WTERMSIG(*status);
  }
  if (WEXITSTATUS(*status) != 0) {
    return testing::AssertionFailure()
           << "exit code " << WEXITSTATUS(*status)
           << "; stderr: " << session_->Program().Stderr();
  }
  return testing::AssertionSuccess();
}

}  // namespace zov1_e2e
