// The terminal on a real display with the test as the host on the
// pseudo-terminal behind COM1: the host's screens drawn as they were sent,
// the keys of the keyboard arriving as the host expects them, a break, and
// a new speed chosen in Comm Options taken by the line.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "host_session.h"
#include "wait.h"
#include "zov1_fixture.h"

namespace zov1_e2e {
namespace {

class TerminalSession : public Zov1OnDisplay {
 protected:
  void SetUp() override {
    Zov1OnDisplay::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reference_.IsOpen());
    ASSERT_TRUE(ChooseMenu("alt+t", "s"));
    std::optional<e2e::Json> term =
        WaitForWindow("Zov1Term", "IBM Host Session");
    ASSERT_TRUE(term);
    client_ = BoxOf((*term)["client"]);
  }

  // Sends what the host answers and draws it into the reference picture.
  void Answer(const std::string& bytes) {
    size_t sent = 0;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          sent += Host().Send(std::string_view(bytes).substr(sent));
          return sent == bytes.size();
        },
        kMs))
        << "the line took " << sent << " of " << bytes.size() << " bytes";
    reference_.Feed(bytes);
  }

  // Reads what the terminal sent and lets the demonstration host answer.
  void ExpectSentAndAnswer(const std::string& expected) {
    std::string got = Received(expected.size());
    ASSERT_EQ(got, expected);
    Answer(host_.Feed(got));
  }

  testing::AssertionResult ShowsWhatTheHostSent() {
    return TerminalShows(client_, reference_);
  }

  HeadlessTerminal reference_;
  demohost::Session host_;
  Box client_{};
};

TEST_F(TerminalSession, SignOnEchoKeysAndBreakReachBothEnds) {
  Answer(host_.Start());
  ASSERT_TRUE(ShowsWhatTheHostSent()) << "the sign-on screen";

  // The terminal does not echo: what shows is what the host sends back.
  ASSERT_TRUE(Type("alice"));
  ExpectSentAndAnswer("alice");
  EXPECT_TRUE(ShowsWhatTheHostSent()) << "the echo of the user id";
  ASSERT_TRUE(Keys("Return"));
  ExpectSentAndAnswer("\r");
  EXPECT_TRUE(ShowsWhatTheHostSent()) << "the menu";

  ASSERT_TRUE(Keys("F3"));
  ExpectSentAndAnswer("\0333");
  EXPECT_TRUE(ShowsWhatTheHostSent()) << "the answer to F3";
  ASSERT_TRUE(Keys("ctrl+Prior"));
  ExpectSentAndAnswer(std::string(1, '\0'));
  EXPECT_TRUE(ShowsWhatTheHostSent()) << "the answer to the break";
}

// Each key as the X server delivers it, through the display and the
// terminal, arrives as the bytes the host expects; a key that sends nothing
// shows as nothing before the next key's bytes.
TEST_F(TerminalSession, KeysOfTheKeyboardSendTheirBytes) {
  const struct {
    const char* keys;
    std::string bytes;
  } cases[] = {
      {"F1", "\0331"},
      {"F9", "\0339"},
      {"F10", "\0330"},
      {"F11", "\033-"},
      {"F12", "\033="},
      {"Left", "\033OD"},
      {"Up", "\033OA"},
      {"Right", "\033OC"},
      {"Down", "\033OB"},
      {"BackSpace", "\033OD"},
      {"Next", "\033OM"},
      {"End", "\n"},
      {"Delete", "\177"},
      {"Insert", "\033On"},
      {"Prior", "\026"},
      {"ctrl+Prior", std::string(1, '\0')},
      {"Return", "\r"},
      {"ctrl+c", "\003"},
      {"Tab", "\t"},
      {"Escape", "\033"},
      {"ctrl+h", ""},
      {"shift+a", "A"},
      {"z", "z"},
      // Windows' US layout; Ctrl+@ would be NUL, a break on the line.
      {"ctrl+bracketleft", "\033"},
      {"ctrl+backslash", "\034"},
      {"ctrl+bracketright", "\035"},
      {"ctrl+shift+6", "\036"},
      {"ctrl+shift+minus", "\037"},
      {"ctrl+shift+2", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Keys(c.keys));
    EXPECT_EQ(Received(c.bytes.size()), c.bytes) << c.keys;
  }
  // Typed characters go out as 7-bit bytes.
  ASSERT_TRUE(Type("\xc3\xa9"));  // é, 0xE9 in the Windows character set
  EXPECT_EQ(Received(1), "i");
  // The euro sign and curly quotes were not in the Windows 2 set: nothing.
  ASSERT_TRUE(Type("\xe2\x82\xac\xe2\x80\x9cz"));
  EXPECT_EQ(Received(1), "z");
}

TEST_F(TerminalSession, CommOptionsSpeedIsTakenByTheLineAndAllClosesFromMenus) {
  std::optional<e2e::Json> main = WaitForWindow("Zov1");
  std::optional<e2e::Json> term = WaitForWindow("Zov1Term");
  ASSERT_TRUE(main && term);
  const int hwndMain = (*main)["hwnd"].AsInt();
  // The main window's caption lies above the terminal.
  ASSERT_TRUE(ClickIn((*main)["rect"], 8));
  ASSERT_TRUE(WaitUntilActive(hwndMain));

  ASSERT_TRUE(ChooseMenu("alt+t", "c"));
  const std::string kCaption = "Configure Communications";
  std::optional<e2e::Json> dialog = WaitForWindow("#32770", kCaption);
  ASSERT_TRUE(dialog);
  const e2e::Json* speed = Child(*dialog, 304);
  const e2e::Json* ok = Child(*dialog, IDOK);
  ASSERT_TRUE(speed && ok);
  EXPECT_EQ((*speed)["text"].AsString(), "2400");
  ASSERT_TRUE(ClickIn((*speed)["rect"]));
  ASSERT_TRUE(Keys("End"));
  ASSERT_TRUE(Keys("shift+Home"));
  ASSERT_TRUE(Type("300"));
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        std::optional<e2e::Json> tree = Session().Tree();
        const e2e::Json* d =
            tree ? e2e::FindWindow(*tree, "#32770", kCaption) : nullptr;
        const e2e::Json* edit = d ? Child(*d, 304) : nullptr;
        return edit && (*edit)["text"].AsString() == "300";
      },
      kMs));
  ASSERT_TRUE(ClickIn((*ok)["rect"]));
  ASSERT_TRUE(WaitUntilGone("#32770", kCaption));

  termios line{};
  ASSERT_EQ(tcgetattr(Host().Observer(), &line), 0);
  EXPECT_EQ(cfgetospeed(&line), B300);
  EXPECT_EQ(cfgetispeed(&line), B300);

  // Back in the terminal, clicked below the main window: it still talks.
  Box mainRect = BoxOf((*main)["rect"]);
  Box termRect = BoxOf((*term)["rect"]);
  ASSERT_TRUE(Session().Click((termRect.left + termRect.right) / 2,
                              (mainRect.bottom + termRect.bottom) / 2));
  ASSERT_TRUE(WaitUntilActive((*term)["hwnd"].AsInt()));
  ASSERT_TRUE(Type("ok"));
  EXPECT_EQ(Received(2), "ok");

  ASSERT_TRUE(ChooseMenu("alt+space", "c"));
  ASSERT_TRUE(WaitUntilGone("Zov1Term"));
  ASSERT_TRUE(WaitUntilActive(hwndMain));
  ASSERT_TRUE(ChooseMenu("alt+c", "x"));
  EXPECT_TRUE(ExitsWithZero());
}

// Sanitizers slow every step and scan for leaks at the exit; there the
// bound only has to tell a freeze (a flood once held SIGTERM for 55 s)
// from a slow run on a busy machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kEndMs = 5000;
#else
constexpr int kEndMs = 1000;
#endif

// The smallest flooding host: a screen clear again and again, as fast as
// the line takes it.  The program stays a program: the probe, the keys and
// the session's end all get through, the last within a second.
TEST_F(TerminalSession, AHostThatNeverPausesLeavesTheProgramResponsive) {
  EXPECT_EQ(Session().X().WindowTitle(Session().Program().Pid()),
            "Orvane Test Application");
  std::atomic<bool> fStop{false};
  std::thread flood([&] {
    const std::string clears = [] {
      std::string s;
      while (s.size() < 4096) s += "\033[2J";
      return s;
    }();
    while (!fStop) {
      pollfd pfd{Host().Master(), POLLOUT, 0};
      if (poll(&pfd, 1, 50) > 0 && (pfd.revents & POLLOUT))
        if (write(Host().Master(), clears.data(), clears.size()) < 0 &&
            errno != EAGAIN)
          return;
    }
  });
  std::this_thread::sleep_for(std::chrono::seconds(1));

  auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(Session().Tree()) << "the probe got no answer";
  EXPECT_TRUE(Type("k"));
  EXPECT_EQ(Received(1), "k");
  auto took = std::chrono::steady_clock::now() - before;
  EXPECT_LT(took, std::chrono::seconds(5));

  Session().Program().Signal(SIGTERM);
  std::optional<int> status = Session().WaitExit(kEndMs);
  fStop = true;
  flood.join();
  ASSERT_TRUE(status) << "SIGTERM not honoured within " << kEndMs << " ms";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << "status " << *status;
}

}  // namespace
}  // namespace zov1_e2e
