// Replays what a host sent through the terminal's interpreter, without a
// display, and shows the screen that results.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "headless_terminal.h"
#include "screen_report.h"
#include "wpl/surface_dc.h"

namespace {

constexpr const char* USAGE =
    "usage: zov_replay [--png FILE.png] [INPUT]\n"
    "Feeds INPUT (standard input when it is absent or \"-\") through the\n"
    "terminal's escape interpreter on a surface in memory, then prints the\n"
    "25 screen rows, the cursor row and column (from 0) and the video mode.\n"
    "--png also saves the drawn surface as a PNG file.\n";

bool ReadAll(std::istream& in, std::string& bytes) {
  // The buffer iterators skip no whitespace, so control bytes and blanks arrive as sent. Empty
  // input counts as a successful read.
  bytes.assign(std::istreambuf_iterator<char>(in),
               std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  std::string pngPath;
  std::string inputPath = "-";
  bool fHaveInput = false;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      std::cout << USAGE;
      return 0;
    }
    // A final --png without a file name fails this test and the next one, and so ends in the usage
    // text with status 2.
    if (strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      pngPath = argv[++i];
    } else if (!fHaveInput && (argv[i][0] != '-' || argv[i][1] == 0)) {
      // A lone "-" gets here because its second character is zero; other words starting with a
      // dash, or a second input, are refused.
      inputPath = argv[i];
      fHaveInput = true;
    } else {
      std::cerr << USAGE;
      return 2;
    }
  }

  std::string bytes;
  if (inputPath == "-") {
    if (!ReadAll(std::cin, bytes)) {
      std::cerr << "zov_replay: cannot read standard input\n";
      return 1;
    }
  } else {
    // Binary mode keeps CR and LF bytes as the host sent them.
    std::ifstream file(inputPath, std::ios::binary);
    if (!file || !ReadAll(file, bytes)) {
      std::cerr << "zov_replay: cannot read " << inputPath << ": "
                << strerror(errno) << '\n';
      return 1;
    }
  }

  HeadlessTerminal term;
  if (!term.IsOpen()) {
    std::cerr << "zov_replay: cannot make a drawing surface\n";
    return 1;
  }
  term.Feed(bytes);
  // Printed before the PNG is written, so a failed save still leaves the report on standard
  // output, with status 1.
  std::cout << ScreenReport();
  if (!pngPath.empty() && !wpl::gdi::WritePng(term.Pixels(), pngPath)) {
    std::cerr << "zov_replay: cannot write " << pngPath << '\n';
    return 1;
  }
  return 0;
}
