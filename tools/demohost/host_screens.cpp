/*
 * Builds the strings of text and escape codes that the host sends; nothing here keeps state
 * between calls. The screens that begin with Clear() repaint the whole display, while KeyScreen,
 * BreakScreen and Answer rewrite only rows between 17 and 20 and leave the rest standing. All of
 * them end with Prompt(), so the cursor rests after the arrow on row 22, where the session appends
 * the line typed so far.
 */
#include "host_screens.h"

#include <cctype>
#include <string>

namespace demohost {

namespace {

const char kEsc = '\033';
constexpr int kPromptRow = 22;
constexpr int kAnswerRow = 19;

// The braces make a one-character string, so the + joins strings instead of adding a char to a
// pointer.
std::string Clear() { return std::string{kEsc} + "[2J"; }
std::string EraseLine() { return std::string{kEsc} + "[K"; }

// The move must come first, because the erase runs from the cursor to the end of the row. Empty
// text therefore blanks a row, and the cursor stays just after the text.
std::string Line(int row, const std::string& text) {
  return At(row, 1) + EraseLine() + text;
}

std::string Title(const std::string& text) {
  std::string bar = "  " + text;
  // Padding makes the reverse bar span all 80 columns; a longer title would be cut there.
  bar.resize(80, ' ');
  return At(1, 1) + Reverse(bar);
}

std::string StatusLine(const std::string& text) {
  std::string bar = " " + text;
  // One column short of the title bar, so the last cell of row 24 is not written.
  bar.resize(79, ' ');
  return At(24, 1) + Reverse(bar);
}

std::string Upper(std::string s) {
  // Session lets bytes of 0x80 and above into the line, and toupper needs them as unsigned values.
  for (char& c : s) c = (char)toupper((unsigned char)c);
  return s;
}

}  // namespace

// At(22, 1) gives ESC [22;1H.
std::string At(int row, int col) {
  return std::string{kEsc} + "[" + std::to_string(row) + ";" +
         std::to_string(col) + "H";
}

std::string Reverse(const std::string& text) {
  return std::string{kEsc} + "[7m" + text + kEsc + "[0m";
}

std::string SignOnScreen() {
  return Clear() + Title("CONFERENCE HOST  -  DEMONSTRATION SYSTEM") +
         At(4, 6) + "Welcome to the conferencing service." + At(6, 6) +
         "Members read and discuss items in conferences on topics such as" +
         At(7, 6) + "release planning, hardware ordering and site news." +
         At(9, 6) + "This host is a demonstration: it echoes what you type," +
         At(10, 6) + "answers the function keys and a break, and signs off" +
         At(11, 6) + "on BYE." + At(14, 6) + "Type your user id and press " +
         Reverse(" Enter ") + "." + StatusLine("Line ready") + Prompt();
}

std::string MenuScreen(const std::string& user) {
  return Clear() + Title("MAIN MENU") + At(3, 6) + "Signed on as " +
         Upper(user) + "." + At(5, 6) + "F1  Help            F7  Previous" +
         At(6, 6) + "F2  Conferences     F8  Next" + At(7, 6) +
         "F3  End             F9  Retrieve" + At(8, 6) +
         "F4  Index           F10 Actions" + At(9, 6) +
         "F5  Mail            F11 Print" + At(10, 6) +
         "F6  Notes           F12 Cancel" + At(12, 6) +
         "Commands: HELP, LIST, BYE.  Page Up sends a paging" + At(13, 6) +
         "request; Ctrl+Page Up sends a break." + StatusLine("Ready") +
         Prompt();
}

std::string KeyScreen(const std::string& name, const std::string& bytes) {
  // Blanking rows 17, 18 and 20 removes what a longer Answer left there.
  return Line(kAnswerRow - 2, "") + Line(kAnswerRow - 1, "") +
         Line(kAnswerRow, "Key " + Reverse(" " + name + " ") + " received as " +
                              bytes + ".") +
         Line(kAnswerRow + 1, "") + Prompt();
}

std::string BreakScreen() {
  // Rows 17 and 18 are not touched, so an earlier "You typed:" line stays visible.
  return Line(kAnswerRow, Reverse(" BREAK ") +
                              " received: the current command is cancelled.") +
         Line(kAnswerRow + 1, "") + Prompt();
}

std::string SignOffScreen() {
  return Clear() + Title("SIGNED OFF") + At(4, 6) +
         "Your session has ended.  Thank you for using the service." +
         At(6, 6) + "Press Enter to sign on again." + StatusLine("Line ready") +
         Prompt();
}

std::string Prompt() { return Line(kPromptRow, "==> "); }

std::string Answer(const std::string& line) {
  // Only the comparison ignores case: "list" matches LIST, yet is echoed below as typed. BYE is
  // caught in Session::EndOfLine and does not get here.
  std::string cmd = Upper(line);
  std::string first, second;
  if (cmd == "HELP") {
    first = "HELP: type a command and press Enter.  Function keys F1-F12";
    second = "show what the host received.";
  } else if (cmd == "LIST") {
    first = "Conferences: PLANNING (12 new), HARDWARE (3 new), SITE (1 new),";
    second = "TOOLS (no new items).";
  } else if (cmd.empty()) {
    first = "Ready.";
  } else {
    first = "Unknown command " + cmd + ".  Type HELP for the commands.";
  }
  return Line(kAnswerRow - 2, "") + Line(kAnswerRow - 1, "You typed: " + line) +
         Line(kAnswerRow, first) + Line(kAnswerRow + 1, second) + Prompt();
}

}  // namespace demohost
