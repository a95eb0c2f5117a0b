/*
 * Settings are parsed from small made-up environments, never from the real one, so the results do
 * not depend on the machine. ReadFrom hands a list of NAME=value strings to ReadSettings and
 * returns the settings together with the complaints. The tests check both: a bad value must leave
 * the default in place and add exactly one complaint, and a good one must add none.
 */
#include "host/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps both results of one parse, so a test can check a value and the complaints about it.
struct Read {
  wpl::Settings settings;
  std::vector<std::string> problems;
};

// Takes the vector by value because it adds an element. The strings themselves are not copied, so
// they must live until the call returns.
Read ReadFrom(std::vector<const char*> env) {
  // The array is passed without a length, in the form of environ, so a null pointer has to end it.
  env.push_back(nullptr);
  Read read;
  read.settings = wpl::ReadSettings(env.data(), &read.problems);
  return read;
}

TEST(Settings, DefaultsWithoutVariables) {
  // Names without the WPL_ prefix belong to other programs and must pass without a complaint.
  Read read = ReadFrom({"HOME=/root", "DISPLAY=:0"});
  EXPECT_EQ(read.settings.display, wpl::DisplayKind::Auto);
  EXPECT_EQ(read.settings.cxScreen, 1024);
  EXPECT_EQ(read.settings.cyScreen, 768);
  EXPECT_TRUE(read.settings.probePath.empty());
  EXPECT_TRUE(read.problems.empty());
}

TEST(Settings, ReadsEveryValue) {
  // The font and serial port entries are checked only by the empty problem list below: their names
  // must be known and their values accepted.
  Read read = ReadFrom({"WPL_DISPLAY=headless", "WPL_SCREEN=800x600",
                        "WPL_PROBE=/tmp/wpl.sock", "WPL_FONT=/x.otb",
                        "WPL_COM1=/dev/pts/3", "WPL_COM2=/dev/ttyUSB0"});
  EXPECT_EQ(read.settings.display, wpl::DisplayKind::Headless);
  EXPECT_EQ(read.settings.cxScreen, 800);
  EXPECT_EQ(read.settings.cyScreen, 600);
  EXPECT_EQ(read.settings.probePath, "/tmp/wpl.sock");
  EXPECT_TRUE(read.problems.empty());
}

struct ScreenCase {
  const char* value;
  bool good;
  int cx;
  int cy;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << '"' << c.value << '"';
}

class ScreenSetting : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenSetting, ParsesOrKeepsDefault) {
  const ScreenCase& c = GetParam();
  // A named string keeps the bytes behind c_str() alive through ReadFrom.
  std::string entry = std::string("WPL_SCREEN=") + c.value;
  Read read = ReadFrom({entry.c_str()});
  EXPECT_EQ(read.settings.cxScreen, c.cx);
  EXPECT_EQ(read.settings.cyScreen, c.cy);
  // ASSERT and not EXPECT, since problems[0] below must exist.
  ASSERT_EQ(read.problems.size(), c.good ? 0u : 1u);
  if (!c.good) {
    EXPECT_NE(read.problems[0].find(c.value), std::string::npos);
    // The complaint has to name the size used instead as well as the refused value.
    EXPECT_NE(read.problems[0].find("1024x768"), std::string::npos);
  }
}

// Both sides must lie in 320 to 8192, ends included: 320 and 8192 pass, 319 and 8193 do not. One
// bad side discards both, so "319x480" gives 1024x768 and not 1024x480. The x may be of either
// case, but nothing may stand before or after the numbers. The eleven-digit width is beyond a
// 32-bit int and must be refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Values, ScreenSetting,
    testing::Values(ScreenCase{"640x480", true, 640, 480},
                    ScreenCase{"1280X1024", true, 1280, 1024},
                    ScreenCase{"320x320", true, 320, 320},
                    ScreenCase{"8192x8192", true, 8192, 8192},
                    ScreenCase{"319x480", false, 1024, 768},
                    ScreenCase{"640x8193", false, 1024, 768},
                    ScreenCase{"640", false, 1024, 768},
                    ScreenCase{"640x", false, 1024, 768},
                    ScreenCase{"x480", false, 1024, 768},
                    ScreenCase{"640x480x", false, 1024, 768},
                    ScreenCase{" 640x480", false, 1024, 768},
                    ScreenCase{"-640x480", false, 1024, 768},
                    ScreenCase{"99999999999x480", false, 1024, 768},
                    ScreenCase{"", false, 1024, 768}));

TEST(Settings, ScaleIsAutoOrAWholeNumber) {
  const struct {
    const char* value;
    int scale;  // -1: refused, auto kept
  } cases[] = {{"auto", 0}, {"1", 1},    {"2", 2},   {"8", 8}, {"0", -1},
               {"9", -1},   {"1.5", -1}, {"2x", -1}, {"", -1}, {"-2", -1}};
  for (const auto& c : cases) {
    std::string entry = std::string("WPL_SCALE=") + c.value;
    Read read = ReadFrom({entry.c_str()});
    // Auto is stored as 0, so a refused row's -1 becomes max(-1, 0) = 0. A written "0" is refused
    // all the same, and only the problem count tells it from "auto".
    EXPECT_EQ(read.settings.scale, std::max(c.scale, 0)) << c.value;
    EXPECT_EQ(read.problems.size(), c.scale < 0 ? 1u : 0u) << c.value;
  }
}

// Names match by exact case: "x11" is known, "X11" is not. An empty value counts as a wrong name
// here, unlike an empty WPL_PROBE.
TEST(Settings, DisplayByNameAndAutoForAnyOther) {
  const struct {
    const char* value;
    wpl::DisplayKind display;
    bool problem;
  } cases[] = {{"auto", wpl::DisplayKind::Auto, false},
               {"x11", wpl::DisplayKind::X11, false},
               {"sdl", wpl::DisplayKind::Sdl, false},
               {"headless", wpl::DisplayKind::Headless, false},
               {"wayland", wpl::DisplayKind::Auto, true},
               {"X11", wpl::DisplayKind::Auto, true},
               {"", wpl::DisplayKind::Auto, true}};
  for (const auto& c : cases) {
    std::string entry = std::string("WPL_DISPLAY=") + c.value;
    Read read = ReadFrom({entry.c_str()});
    EXPECT_EQ(read.settings.display, c.display) << c.value;
    ASSERT_EQ(read.problems.size(), c.problem ? 1u : 0u) << c.value;
    if (c.problem) {
      EXPECT_NE(read.problems[0].find("using auto"), std::string::npos);
    }
  }
}

TEST(Settings, ProbePathTooLongForASocketIsOff) {
  // The path is 121 characters with its slash. A Unix socket address on Linux has room for 108
  // bytes, so it could not be bound.
  std::string entry = "WPL_PROBE=/" + std::string(120, 'a');
  Read read = ReadFrom({entry.c_str()});
  EXPECT_TRUE(read.settings.probePath.empty());
  EXPECT_EQ(read.problems.size(), 1u);
}

TEST(Settings, EmptyProbeIsOffWithoutComplaint) {
  Read read = ReadFrom({"WPL_PROBE="});
  EXPECT_TRUE(read.settings.probePath.empty());
  EXPECT_TRUE(read.problems.empty());
}

// A misspelt name must not stop the entries after it from being read.
TEST(Settings, UnknownNameIsReportedAndOthersStillRead) {
  Read read = ReadFrom({"WPL_SCREN=800x600", "WPL_SCREEN=640x480"});
  EXPECT_EQ(read.settings.cxScreen, 640);
  ASSERT_EQ(read.problems.size(), 1u);
  // "WPL_SCREN" is not contained in "WPL_SCREEN", so a complaint about the valid entry could not
  // satisfy this.
  EXPECT_NE(read.problems[0].find("WPL_SCREN"), std::string::npos);
}

}  // namespace
