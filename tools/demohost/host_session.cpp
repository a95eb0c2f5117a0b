#include "host_session.h"

#include <cctype>
#include <cstdio>

#include "host_screens.h"

namespace demohost {

namespace {

constexpr char kEsc = '\033';
constexpr size_t kMaxLine = 60;

struct NamedSequence {
  const char* seq;
  const char* name;
  const char* bytes;
};

// What the terminal sends for its keys.
constexpr NamedSequence kSequences[] = {
    {"\0331", "F1", "ESC 1"},        {"\0332", "F2", "ESC 2"},
    {"\0333", "F3", "ESC 3"},        {"\0334", "F4", "ESC 4"},
    {"\0335", "F5", "ESC 5"},        {"\0336", "F6", "ESC 6"},
    {"\0337", "F7", "ESC 7"},        {"\0338", "F8", "ESC 8"},
    {"\0339", "F9", "ESC 9"},        {"\0330", "F10", "ESC 0"},
    {"\033-", "F11", "ESC -"},       {"\033=", "F12", "ESC ="},
    {"\033OA", "Up", "ESC O A"},     {"\033OB", "Down", "ESC O B"},
    {"\033OC", "Right", "ESC O C"},  {"\033OM", "Page Down", "ESC O M"},
    {"\033On", "Insert", "ESC O n"},
};

std::string ControlName(char ch) {
  char sz[32];
  snprintf(sz, sizeof sz, "Ctrl+%c", (char)(ch + '@'));
  return sz;
}

}  // namespace

std::string Session::Start() {
  state_ = State::SignOn;
  line_.clear();
  return SignOnScreen();
}

std::string Session::Break() {
  line_.clear();
  return BreakScreen();
}

std::string Session::Feed(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    if (!pending_.empty() || ch == kEsc) {
      pending_ += ch;
      // ESC O takes one more byte; every other sequence is ESC and one.
      bool fComplete =
          pending_.size() == 3 || (pending_.size() == 2 && pending_[1] != 'O');
      if (fComplete) {
        out += Sequence(pending_);
        pending_.clear();
      }
      continue;
    }
    out += Key(ch);
  }
  return out;
}

std::string Session::Sequence(const std::string& seq) {
  // Backspace and Left both arrive as ESC O D: take back a typed character.
  if (seq == "\033OD") {
    if (line_.empty()) return "";
    line_.pop_back();
    return "\b \b";
  }
  for (const NamedSequence& named : kSequences) {
    if (seq == named.seq) return KeyScreen(named.name, named.bytes) + line_;
  }
  return KeyScreen("unknown sequence", "ESC " + seq.substr(1)) + line_;
}

std::string Session::Key(char ch) {
  // Keys answered with a screen leave the typed line as it was.
  switch (ch) {
    case '\r':
      return EndOfLine();
    case '\n':
      return KeyScreen("End", "LF") + line_;
    case '\177':
      return KeyScreen("Delete", "DEL") + line_;
    case '\026':
      return KeyScreen("Page Up", "0x16 (paging request)") + line_;
    case '\0':
      // A break reaches a reader of the line as a zero byte.
      return Break();
  }
  if ((unsigned char)ch < 0x20)
    return KeyScreen(ControlName(ch), "a control code") + line_;
  if (line_.size() >= kMaxLine) return "";
  line_ += ch;
  // The terminal does not echo: the host does.
  return std::string(1, ch);
}

std::string Session::EndOfLine() {
  std::string line = line_;
  line_.clear();
  switch (state_) {
    case State::SignOn:
      if (line.empty()) return Prompt();
      user_ = line;
      state_ = State::SignedOn;
      return MenuScreen(user_);
    case State::SignedOff:
      return Start();
    case State::SignedOn:
      break;
  }
  std::string upper;
  for (char c : line) upper += (char)toupper((unsigned char)c);
  if (upper == "BYE") {
    state_ = State::SignedOff;
    return SignOffScreen();
  }
  return Answer(line);
}

}  // namespace demohost
