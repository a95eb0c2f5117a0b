// The replay tool as a user runs it: input from a file or standard input,
// the screen on standard output, the surface as PNG on request.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "headless_terminal.h"
#include "wpl/surface_dc.h"

namespace {

// Runs the replay program through the shell on a short capture and checks its exit code and
// output. The capture goes into a temporary file, RunReplay starts the program and collects both
// output streams from files, and ExpectCaptureScreen compares the printed screen with the one
// result the capture must give. The PNG test also draws the same bytes in this process and
// compares the pixels.
const std::string CAPTURE =
    "\033[J\033[2;3HSign on\r\n\033[7mNAME\033[m ok\033[12;40H";

// Each test runs in a process of its own, maybe at the same time as the
// others: its files carry the process id.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "replay_tool_test_" + std::to_string(getpid()) +
         "_" + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the replay starts.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

struct Result {
  int nExit;
  std::string out;
  std::string err;
};

Result RunReplay(const std::string& args) {
  std::string outPath = TempPath("stdout"), errPath = TempPath("stderr");
  // The arguments reach the shell unquoted, which is what lets a test pass a redirection such as
  // "<" and a path in them.
  std::string command =
      std::string(REPLAY_PATH) + " " + args + " >" + outPath + " 2>" + errPath;
  int status = std::system(command.c_str());
  // -1 stands for a command that did not exit normally; no test expects that value.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outPath),
          ReadFile(errPath)};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ExpectCaptureScreen(const Result& r) {
  EXPECT_EQ(r.nExit, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // 25 rows, the cursor and the video mode. The count is checked first because the lines below are
  // read by index.
  ASSERT_EQ(lines.size(), 27u) << r.out;
  EXPECT_EQ(lines[1], "  Sign on");
  EXPECT_EQ(lines[2], "NAME ok");
  EXPECT_EQ(lines[25], "cursor: row 11, column 39");
  EXPECT_EQ(lines[26], "video: normal");
}

TEST(ReplayTool, ReadsAFile) {
  std::string inPath = TempPath("capture");
  WriteFile(inPath, CAPTURE);
  ExpectCaptureScreen(RunReplay(inPath));
}

TEST(ReplayTool, ReadsStandardInput) {
  std::string inPath = TempPath("capture");
  WriteFile(inPath, CAPTURE);
  ExpectCaptureScreen(RunReplay("<" + inPath));
  ExpectCaptureScreen(RunReplay("- <" + inPath));
}

TEST(ReplayTool, SavesTheDrawnSurface) {
  std::string inPath = TempPath("capture"), pngPath = TempPath("screen.png");
  WriteFile(inPath, CAPTURE);
  ExpectCaptureScreen(RunReplay("--png " + pngPath + " " + inPath));

  wpl::Surface saved;
  ASSERT_TRUE(wpl::gdi::ReadPng(pngPath, saved));
  HeadlessTerminal term;
  ASSERT_TRUE(term.IsOpen());
  term.Feed(CAPTURE);
  EXPECT_EQ(saved.cx, term.Pixels().cx);
  EXPECT_EQ(saved.cy, term.Pixels().cy);
  EXPECT_TRUE(saved.px == term.Pixels().px);
}

TEST(ReplayTool, Failures) {
  // Only the start of the error text is compared. The PNG case reads empty input from /dev/null,
  // which leaves the missing directory as the reason to fail.
  const struct {
    std::string args;
    int nExit;
    std::string errStart;
  } aCases[] = {
      {TempPath("no-such-file"), 1, "zov_replay: cannot read"},
      {"--png " + TempPath("no-such-dir/x.png") + " </dev/null", 1,
       "zov_replay: cannot write"},
      {"--bogus", 2, "usage:"},
      {"a b", 2, "usage:"},
  };
  for (const auto& c : aCases) {
    Result r = RunReplay(c.args);
    EXPECT_EQ(r.nExit, c.nExit) << c.args;
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << c.args;
  }
}

}  // namespace
