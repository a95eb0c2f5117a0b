// The demo program on a real display (Xvfb), driven with xdotool
// and read back through the probe interface, and without a display.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "area_average.h"
#include "program_session.h"
#include "wait.h"
#include "wpl/surface_dc.h"

namespace {

// Runs the demo as a separate process and judges it from outside: by the window tree and screen
// picture its probe gives, by the pixels on the X display, and by how it ends. Most tests start it
// with StartDemo and wait for its WplDemo window before they act, since there is nothing to click
// or read until then. Input, painting and resizing take effect some time after they are asked for,
// so LineBecomes and PictureShowsTheScreen look again and again until the expected state is there
// or kMs milliseconds are over. ExitsWith turns the wait status into a verdict where a test ends
// the program.
constexpr int kMs = 20000;
// These ids are compared with the ones the probe reports for the children of the demo window, so
// they have to match what the demo gives its lines.
constexpr int kClicksLine = 1;
constexpr int kTicksLine = 2;
constexpr int kTypedLine = 3;

struct ScreenSize {
  int cx;
  int cy;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenSize; without it a parameter in a failure message would show as raw bytes.
void PrintTo(const ScreenSize& size, std::ostream* os) {
  *os << size.cx << "x" << size.cy;
}

std::unique_ptr<e2e::ProgramSession> StartDemo(bool headless = false,
                                               ScreenSize screen = {1024,
                                                                    768}) {
  e2e::ProgramOptions options;
  options.path = WPLDEMO_PATH;
  options.headless = headless;
  options.cxScreen = screen.cx;
  options.cyScreen = screen.cy;
  std::string error;
  std::unique_ptr<e2e::ProgramSession> session =
      e2e::ProgramSession::Start(options, &error);
  // ASSERT_TRUE cannot stand in a function that returns a value. The reason is recorded here, and
  // the caller has to check for null before using the session.
  EXPECT_TRUE(session) << error;
  return session;
}

// The text of one of the demo's status lines, empty when it is not there.
std::string LineText(e2e::ProgramSession& session, int id) {
  // A fresh tree for each call. The pointers found below lead into it, so the text is returned by
  // value before the tree goes.
  std::optional<e2e::Json> tree = session.Tree();
  if (!tree) return {};
  const e2e::Json* demo = e2e::FindWindow(*tree, "WplDemo", "");
  if (!demo) return {};
  for (const e2e::Json& child : (*demo)["children"].Items()) {
    if (child["id"].AsInt() == id) return child["text"].AsString();
  }
  return {};
}

::testing::AssertionResult LineBecomes(e2e::ProgramSession& session, int id,
                                       const std::string& text) {
  // Kept outside the lambda so that the failure message can tell what the line showed at the last
  // look.
  std::string last;
  if (e2e::WaitUntil(
          [&] {
            last = LineText(session, id);
            return last == text;
          },
          kMs)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "line " << id << " shows '" << last << "', not '" << text << "'";
}

::testing::AssertionResult ExitsWith(e2e::ProgramSession& session, int code) {
  std::optional<int> status = session.WaitExit(kMs);
  if (!status) return ::testing::AssertionFailure() << "still running";
  // The status is the raw one of wait: an exit code can be read from it only after a normal exit,
  // so an end by signal is sorted out first.
  if (!WIFEXITED(*status)) {
    return ::testing::AssertionFailure()
           << "ended by signal " << WTERMSIG(*status);
  }
  if (WEXITSTATUS(*status) != code) {
    return ::testing::AssertionFailure()
           << "exit code " << WEXITSTATUS(*status)
           << "; stderr: " << session.Program().Stderr();
  }
  return ::testing::AssertionSuccess();
}

// On the 1280 x 1024 Xvfb display: the screen at its own size, doubled, and
// shrunk to fit.
class DemoOnDisplay : public testing::TestWithParam<ScreenSize> {};

TEST_P(DemoOnDisplay, ClicksTicksAndTypingReachTheWindow) {
  auto session = StartDemo(false, GetParam());
  ASSERT_TRUE(session);
  std::optional<e2e::Json> demo = session->WaitForWindow("WplDemo", "", kMs);
  ASSERT_TRUE(demo);
  EXPECT_TRUE((*demo)["active"].AsBool());
  ASSERT_TRUE(LineBecomes(*session, kClicksLine, "Clicks: 0"));

  const e2e::Json& client = (*demo)["client"];
  // Halfway across the client area and 8 pixels above its lower edge: one that runs from 100 to
  // 500 with its bottom at 300 is clicked at 300, 292.
  int x = (client[0].AsInt() + client[2].AsInt()) / 2;
  int y = client[3].AsInt() - 8;
  ASSERT_TRUE(session->Click(x, y));
  // Waiting here before the second click matters: with two clicks in a row the count could pass 1
  // between two looks, and the exact text would never be seen.
  EXPECT_TRUE(LineBecomes(*session, kClicksLine, "Clicks: 1"));
  ASSERT_TRUE(session->Click(x, y));
  EXPECT_TRUE(LineBecomes(*session, kClicksLine, "Clicks: 2"));

  EXPECT_TRUE(LineBecomes(*session, kTicksLine, "Ticks: 1"));

  ASSERT_TRUE(session->X().Type("Hello, World!"));
  EXPECT_TRUE(LineBecomes(*session, kTypedLine, "Typed: Hello, World!"));
  ASSERT_TRUE(session->X().Key("BackSpace"));
  EXPECT_TRUE(LineBecomes(*session, kTypedLine, "Typed: Hello, World"));
  // Ctrl+letter types a control code, which the demo does not echo.
  ASSERT_TRUE(session->X().Key("ctrl+b"));
  ASSERT_TRUE(session->X().Key("Escape"));
  // Only the typed part goes; the label and the blank after it stay, and the comparison is exact.
  EXPECT_TRUE(LineBecomes(*session, kTypedLine, "Typed: "));

  ASSERT_TRUE(session->X().Key("alt+F4"));
  EXPECT_TRUE(ExitsWith(*session, 0));
}

// Where the picture of the screen lies on the X display.
struct PictureOnDisplay {
  // The top left corner and the size, in pixels of the X display and not of the demo's own screen.
  int x, y, cx, cy;
};

std::optional<PictureOnDisplay> Picture(e2e::ProgramSession& session) {
  std::optional<e2e::Json> placed = session.Probe().Request("display");
  if (!placed) return std::nullopt;
  const e2e::Json& window = (*placed)["window"];
  const e2e::Json& picture = (*placed)["picture"];
  // The probe gives the picture's place inside the host window, so the window's own place is
  // added: a window at 100, 50 with the picture at 0, 12 puts it at 100, 62.
  return PictureOnDisplay{window["x"].AsInt() + picture["x"].AsInt(),
                          window["y"].AsInt() + picture["y"].AsInt(),
                          picture["cx"].AsInt(), picture["cy"].AsInt()};
}

// The picture on the display against the screen the probe gives: the very
// pixels at whole multiples, the area average within rounding below 1:1.
// The demo's timer repaints a line every second, so pairs are taken until
// one falls between two ticks.
::testing::AssertionResult PictureShowsTheScreen(e2e::ProgramSession& session,
                                                 const PictureOnDisplay& p) {
  std::string difference;
  bool same = e2e::WaitUntil(
      [&] {
        // Screen and screenshot are both taken anew in each round; keeping either from an earlier
        // one would compare pictures from different ticks.
        std::optional<std::vector<uint8_t>> png = session.Probe().Screen();
        wpl::Surface screen;
        wpl::Surface display;
        if (!png || !wpl::gdi::DecodePng(*png, screen) ||
            !session.X().Screenshot(&display)) {
          difference = "no picture";
          return false;
        }
        // Keeps the reads from the screenshot below within its right and bottom edges. The sums
        // are one past the last pixel, so a picture that just touches the edge passes.
        if (p.x + p.cx > display.cx || p.y + p.cy > display.cy) {
          difference = "picture leaves the display";
          return false;
        }
        // A 640 x 480 screen shown at 1280 x 960 leaves no remainder and is compared exactly; a
        // 1600 x 1200 one shown at 1280 x 960 leaves 1280 and is compared by averages.
        const bool fWhole = p.cx % screen.cx == 0 && p.cy % screen.cy == 0;
        for (int y = 0; y < p.cy; ++y) {
          for (int x = 0; x < p.cx; ++x) {
            uint32_t shown = display.At(p.x + x, p.y + y);
            bool fOff = false;
            if (fWhole) {
              // Maps a picture pixel back to the screen pixel it enlarges, the division rounding
              // down: at double size, columns 4 and 5 both come from column 2.
              fOff = shown !=
                     screen.At(x * screen.cx / p.cx, y * screen.cy / p.cy);
            } else {
              for (int c = 0; c < 3 && !fOff; ++c) {
                double exact =
                    zovtest::AreaAverage(screen, p.cx, p.cy, x, y, c);
                // The margin is for one colour channel: with an average of 100.4 a shown 101
                // passes, being 0.6 off, and 102 fails at 1.6.
                fOff = std::fabs(zovtest::Channel(shown, c) - exact) > 1.5;
              }
            }
            if (fOff) {
              difference = "first difference at picture pixel " +
                           std::to_string(x) + "," + std::to_string(y);
              // Ends this round only; WaitUntil tries again with a new pair, and the text kept in
              // `difference` is that of the last failed round.
              return false;
            }
          }
        }
        return true;
      },
      kMs);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

TEST_P(DemoOnDisplay, HostWindowShowsTheDesktopScreen) {
  auto session = StartDemo(false, GetParam());
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitForWindow("WplDemo", "", kMs));
  std::optional<PictureOnDisplay> picture = Picture(*session);
  ASSERT_TRUE(picture);
  // An empty picture would pass everything below: zero has the right proportions, leaves no
  // remainder and has no pixel that could differ.
  ASSERT_GT(picture->cx, 0);
  // Whole multiples when the screen fits, the same proportions either way.
  EXPECT_EQ(picture->cx * GetParam().cy / GetParam().cx, picture->cy);
  // 1280 is the width of the X display. Widths of 1024 and 640 fit and must be multiplied whole;
  // 1600 has to shrink, so no multiple is possible.
  if (GetParam().cx <= 1280) {
    EXPECT_EQ(picture->cx % GetParam().cx, 0);
  }
  EXPECT_TRUE(PictureShowsTheScreen(*session, *picture));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoOnDisplay,
                         testing::Values(ScreenSize{1024, 768},
                                         ScreenSize{640, 480},
                                         ScreenSize{1600, 1200}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, which "1024x768" keeps to.
                           return std::to_string(info.param.cx) + "x" +
                                  std::to_string(info.param.cy);
                         });

// The first size of the host window: a whole multiple of the screen that
// the display holds, or the one WPL_SCALE asks for.
TEST(DemoStartScale, FromTheDisplayOrTheSetting) {
  // Twice 1024 x 768 is 2048 x 1536 and fits on 3840 x 2160; three times is 2304 high and does
  // not, hence 2048 when nothing is asked for. The last display is 2400 high so that it holds
  // those 2304.
  const struct {
    const char* what;
    int cxDisplay, cyDisplay;
    const char* scale;  // nullptr: not set
    int cx;             // of the picture; the screen is 1024 x 768
  } cases[] = {
      {"a 4K display", 3840, 2160, nullptr, 2048},
      {"1:1 asked for on 4K", 3840, 2160, "1", 1024},
      {"three times asked for", 3840, 2400, "3", 3072},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled in here because StartDemo takes neither a display size nor environment entries.
    e2e::ProgramOptions options;
    options.path = WPLDEMO_PATH;
    options.cxDisplay = c.cxDisplay;
    options.cyDisplay = c.cyDisplay;
    if (c.scale) options.env.push_back(std::string("WPL_SCALE=") + c.scale);
    std::string error;
    auto session = e2e::ProgramSession::Start(options, &error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->WaitForWindow("WplDemo", "", kMs));
    std::optional<PictureOnDisplay> picture = Picture(*session);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->cx, c.cx);
    EXPECT_EQ(picture->cy, c.cx * 3 / 4);
  }
}

// A host window made smaller than the screen, as on a laptop: the whole
// screen in it, every pixel the average of what it covers, so that text
// keeps every stroke.
TEST(DemoInASmallWindow, PictureIsTheAreaAverageOfTheScreen) {
  auto session = StartDemo();
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitForWindow("WplDemo", "", kMs));
  // xdotool chains the two commands: the search takes the visible windows of this process, "."
  // being a pattern that fits any name, and %@ hands all it found to windowsize.
  ASSERT_TRUE(session->X().Xdotool({"search", "--onlyvisible", "--pid",
                                    std::to_string(session->Program().Pid()),
                                    ".", "windowsize", "%@", "1200", "700"}));
  std::optional<PictureOnDisplay> picture;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        picture = Picture(*session);
        // The height is the tighter side: 700 / 768 is less than 1200 / 1024, so the picture
        // should fill the height and leave room at the sides.
        return picture && picture->cy == 700;
      },
      kMs));
  // 716800 / 768 is 933.3, cut to 933. That is no multiple of 1024, so the comparison below goes
  // by averages.
  EXPECT_EQ(picture->cx, 1024 * 700 / 768);
  EXPECT_TRUE(PictureShowsTheScreen(*session, *picture));
}

TEST(DemoIdle, UsesNoProcessorWhileItWaits) {
  auto session = StartDemo();
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitForWindow("WplDemo", "", kMs));
  // The first tick is awaited before measuring, so that the work of starting up does not count.
  ASSERT_TRUE(LineBecomes(*session, kTicksLine, "Ticks: 1"));
  // Between ticks the demo only waits; one tick repaints a line.
  double before = session->Program().CpuSeconds();
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(LineBecomes(*session, kTicksLine, "Ticks: 3"));
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  double used = session->Program().CpuSeconds() - before;
  // Over two seconds this allows 0.12 s. The looks LineBecomes takes meanwhile are answered by the
  // demo itself and count as its time too.
  EXPECT_LT(used, 0.05 * seconds + 0.02)
      << used << " s of processor in " << seconds << " s";
}

// The close button of the host window, as a window manager passes it on.
TEST(DemoHostWindow, ClosingItEndsTheSession) {
  auto session = StartDemo();
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitForWindow("WplDemo", "", kMs));
  // This only asks; the program has to end by itself, which the exit code 0 then shows.
  ASSERT_TRUE(session->X().RequestClose(session->Program().Pid()));
  EXPECT_TRUE(ExitsWith(*session, 0));
}

class DemoSessionSignal : public testing::TestWithParam<int> {};

TEST_P(DemoSessionSignal, EndsTheSessionCleanly) {
  auto session = StartDemo();
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitForWindow("WplDemo", "", kMs));
  session->Program().Signal(GetParam());
  // Both signals kill a process that does not handle them, and ExitsWith fails on an end by
  // signal, so passing means the demo caught the signal and returned normally.
  EXPECT_TRUE(ExitsWith(*session, 0));
}

INSTANTIATE_TEST_SUITE_P(Signals, DemoSessionSignal,
                         testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           // Gives the name without its prefix, such as "TERM"; it is a GNU
                           // extension of the C library.
                           return std::string(sigabbrev_np(info.param));
                         });

class DemoWithoutDisplay
    : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(DemoWithoutDisplay, SaysSoAndExitsAtOnce) {
  std::string error;
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<e2e::Process> demo = e2e::Process::Start(
      {WPLDEMO_PATH},
      [&] {
        // The parameter's entries are added after the clean environment, and the empty list adds
        // nothing to it.
        std::vector<std::string> env = e2e::CleanEnvironment();
        env.insert(env.end(), GetParam().begin(), GetParam().end());
        return env;
      }(),
      &error);
  ASSERT_TRUE(demo) << error;
  std::optional<int> status = demo->WaitExit(kMs);
  ASSERT_TRUE(status) << "still running";
  // Two bounds: kMs only keeps the test from hanging, while these 5 seconds are what counts as at
  // once.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_NE(WEXITSTATUS(*status), 0);
  EXPECT_NE(demo->Stderr().find("display"), std::string::npos)
      << demo->Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DemoWithoutDisplay,
    testing::Values(std::vector<std::string>{},
                    // A display number nobody serves.
                    std::vector<std::string>{"DISPLAY=:4093"}),
    [](const testing::TestParamInfo<std::vector<std::string>>& info) {
      return info.param.empty() ? std::string("NoVariable")
                                : std::string("NoServer");
    });

TEST(DemoHeadless, AnswersProbesWithoutADisplay) {
  auto session = StartDemo(/*headless=*/true);
  ASSERT_TRUE(session);
  std::optional<e2e::Json> demo = session->WaitForWindow("WplDemo", "", kMs);
  ASSERT_TRUE(demo);
  EXPECT_EQ((*demo)["text"].AsString(), "Platform demo");

  std::optional<e2e::Json> display = session->Probe().Request("display");
  ASSERT_TRUE(display);
  EXPECT_EQ((*display)["backend"].AsString(), "headless");
  EXPECT_EQ((*display)["cx"].AsInt(), 1024);

  std::optional<std::vector<uint8_t>> png = session->Probe().Screen();
  ASSERT_TRUE(png);
  wpl::Surface screen;
  ASSERT_TRUE(wpl::gdi::DecodePng(*png, screen));
  EXPECT_EQ(screen.cx, 1024);
  EXPECT_EQ(screen.cy, 768);

  // A request the probe does not know must still be answered, with a reason in "error", and must
  // not stop the program from ending normally below.
  std::optional<e2e::Json> refused = session->Probe().Request("windows");
  ASSERT_TRUE(refused);
  EXPECT_FALSE((*refused)["error"].AsString().empty());

  session->Program().Signal(SIGTERM);
  EXPECT_TRUE(ExitsWith(*session, 0));
}

// A client that asks for thousands of screens and then hangs up or just
// stops reading holds the program neither way.
class DemoFloodedProbe : public testing::TestWithParam<bool> {};

TEST_P(DemoFloodedProbe, StillAnswersAndEndsAtOnce) {
  const bool hangsUp = GetParam();
  // Room for one 1024 x 768 screen being encoded under the sanitizers on a
  // busy machine; the unbounded probe held the program for a minute.
  constexpr int kPromptMs = 3000;
  auto session = StartDemo(/*headless=*/true);
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitForWindow("WplDemo", "", kMs));

  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Cuts a path too long for sun_path instead of writing past it, and terminates it in either
  // case.
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s",
                session->ProbePath().c_str());
  ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr),
            0);
  std::string requests;
  for (int i = 0; i < 5000; ++i) requests += "screen\n";
  // 5000 requests of 7 bytes make 35000 bytes, which one send has to take whole. MSG_NOSIGNAL
  // turns a closed connection into an error here instead of a SIGPIPE that would end the test.
  EXPECT_EQ(send(fd, requests.data(), requests.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(requests.size()));
  // Closed now, the program's answers have no reader; otherwise the socket stays open and unread
  // until the program has ended or the wait has run out.
  if (hangsUp) close(fd);

  const auto asked = std::chrono::steady_clock::now();
  // Asked through the session's probe and not the flooded socket: one client's backlog must not
  // keep another waiting.
  EXPECT_TRUE(session->Probe().Request("display", kPromptMs));
  EXPECT_LT(std::chrono::steady_clock::now() - asked,
            std::chrono::milliseconds(kPromptMs));

  session->Program().Signal(SIGTERM);
  std::optional<int> status = session->WaitExit(kPromptMs);
  // Comes before the assertion, which would leave the function on failure with the socket still
  // open.
  if (!hangsUp) close(fd);
  ASSERT_TRUE(status) << "still running " << kPromptMs << " ms after SIGTERM";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

INSTANTIATE_TEST_SUITE_P(Clients, DemoFloodedProbe, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "HangsUp"
                                                         : "NeverReads");
                         });

}  // namespace
