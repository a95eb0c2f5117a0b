// The replay tool's text form of the screen model.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "recorded_gdi.h"
#include "screen_report.h"
#include "terminal/termscreen.h"

namespace {

// Feeds host bytes to the interpreter and checks the text that ScreenReport makes of the resulting
// globals: 25 screen rows, then a cursor line and a video line. The fixture resets the screen and
// the recorded drawing calls before each test, and Lines splits the report so that a blank row
// stays as an empty entry.
std::vector<std::string> Lines(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ScreenReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cxChar = 8;
    cyLine = 16;
    xMargin = 4;
    yMargin = 4;
    TermResetScreen();
    ResetRecordedGdi(0, 0xFFFFFF);
  }
  static void Feed(const std::string& bytes) {
    for (char ch : bytes) TermProcessChar((BYTE)ch);
  }
};

TEST_F(ScreenReportTest, BlankScreen) {
  std::vector<std::string> lines = Lines(ScreenReport());
  ASSERT_EQ(lines.size(), 27u);
  for (int i = 0; i < 25; i++) EXPECT_EQ(lines[i], "") << i;
  EXPECT_EQ(lines[25], "cursor: row 0, column 0");
  EXPECT_EQ(lines[26], "video: normal");
}

TEST_F(ScreenReportTest, RowsCursorAndVideoMode) {
  // Spaces after "two" are dropped from the report, those before and between the words stay.
  // Positions sent from 1 are reported from 0.
  Feed("\033[3;5Hone  two  \033[25;80HZ\033[12;40H\033[7m");
  std::vector<std::string> lines = Lines(ScreenReport());
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[2], "    one  two");
  EXPECT_EQ(lines[24], std::string(79, ' ') + "Z");
  EXPECT_EQ(lines[25], "cursor: row 11, column 39");
  EXPECT_EQ(lines[26], "video: reverse");
}

TEST_F(ScreenReportTest, ControlCodesKeepTheirColumn) {
  Feed("a\tb\a\x01z");
  EXPECT_EQ(Lines(ScreenReport())[0], "a.b..z");
}

}  // namespace
