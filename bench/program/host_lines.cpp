/*
 * Generates an endless stream of numbered lines and keeps, beside each byte, a note of its effect
 * on the screen. Peek extends the stream, and Sent replays the notes of the bytes that went out
 * onto a model of the rows. ScreenMatches compares that model with achScreen, so it holds only
 * once the program has processed all bytes reported to Sent.
 */
#include "host_lines.h"

#include <cstdio>
#include <cstring>

#include "terminal/termscreen.h"

namespace zovbench {

HostLines::HostLines() { rows_.fill(std::string(SCREEN_COLS, ' ')); }

void HostLines::AddLine() {
  const int row = int(nLine_ % kRows);
  char szHead[32];
  snprintf(szHead, sizeof szHead, "\033[%d;1H\033[7m", row + 1);
  std::string bytes = szHead, kinds(bytes.size(), kControl);
  kinds[0] = kStartLine;
  char szNumber[16];
  snprintf(szNumber, sizeof szNumber, "%07u", nLine_);
  std::string text = std::string(szNumber) + "\033[0m ";
  // These kinds must match the text byte for byte: 7 digits, 4 bytes of escape sequence, a space.
  std::string textKinds(7, kPrint);
  textKinds += std::string(4, kControl);
  textKinds += char(kPrint);
  for (unsigned i = 0; i < 60; i++) {
    text += char(' ' + (nLine_ * 31 + i * 7) % 95);
    textKinds += char(kPrint);
  }
  text += "\033[K";
  textKinds += std::string(2, kControl);
  textKinds += char(kEraseRest);
  pending_ += bytes + text;
  kinds_ += kinds + textKinds;
  nLine_++;
}

std::string_view HostLines::Peek(size_t n) {
  while (pending_.size() < n) AddLine();
  // The view points into pending_, so it is valid only until the next Peek or Sent.
  return std::string_view(pending_).substr(0, n);
}

// n must not exceed the bytes pending. It may end inside a line or an escape sequence, as row_ and
// col_ carry over to the next call.
void HostLines::Sent(size_t n) {
  for (size_t i = 0; i < n; i++) {
    switch (kinds_[i]) {
      case kStartLine:
        // Counted apart from nLine_, which runs ahead by the lines generated but not yet begun.
        row_ = int(nLinesStarted_++ % kRows);
        col_ = 0;
        break;
      case kPrint:
        rows_[row_][col_++] = pending_[i];
        break;
      case kEraseRest:
        rows_[row_].replace(col_, SCREEN_COLS - col_, SCREEN_COLS - col_, ' ');
        break;
      default:
        break;
    }
  }
  pending_.erase(0, n);
  kinds_.erase(0, n);
  sentTotal_ += n;
}

bool HostLines::ScreenMatches(std::string& why) const {
  for (int iRow = 0; iRow < kRows; iRow++) {
    // Compares characters only, not the reverse video.
    if (std::memcmp(achScreen[iRow], rows_[iRow].data(), SCREEN_COLS) != 0) {
      why = "row " + std::to_string(iRow) + " after " +
            std::to_string(sentTotal_) + " bytes: \"" +
            std::string(achScreen[iRow], SCREEN_COLS) + "\", not \"" +
            rows_[iRow] + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace zovbench
