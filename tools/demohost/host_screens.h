// The screens the demonstration host sends, written with the escape subset
// the terminal understands: clear screen, cursor position, erase to end of
// line, reverse video, CR LF.
#pragma once

#include <string>

namespace demohost {

// Cursor position, counted from 1 as the host sends it.
std::string At(int row, int col);
std::string Reverse(const std::string& text);

std::string SignOnScreen();
std::string MenuScreen(const std::string& user);
// The screen for a key the terminal sends as an escape sequence, such as
// F3 or an arrow; `name` says which key it was, `bytes` how it arrived.
std::string KeyScreen(const std::string& name, const std::string& bytes);
std::string BreakScreen();
std::string SignOffScreen();
// The prompt line where typed text is echoed.
std::string Prompt();
// The answer to a command line, drawn above the prompt.
std::string Answer(const std::string& line);

}  // namespace demohost
