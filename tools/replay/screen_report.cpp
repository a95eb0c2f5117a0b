/*
 * Turns the screen model's cells, cursor and video flag into text without changing them.
 */
#include "screen_report.h"

#include "terminal/termscreen.h"

std::string ScreenReport() {
  std::string report;
  for (int iRow = 0; iRow < SCREEN_ROWS; iRow++) {
    std::string line;
    for (int iCol = 0; iCol < SCREEN_COLS; iCol++) {
      unsigned char ch = (unsigned char)achScreen[iRow][iCol];
      line += (ch >= 0x20 && ch < 0x7F) ? (char)ch : '.';
    }
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    report += line + '\n';
  }
  report += "cursor: row " + std::to_string(nRow) + ", column " +
            std::to_string(nCol) + '\n';
  report += fReverse ? "video: reverse\n" : "video: normal\n";
  return report;
}
