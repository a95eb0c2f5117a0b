// The demonstration host's side of a session: bytes from the terminal in,
// bytes for its screen out.
#pragma once

#include <string>

namespace demohost {

class Session {
 public:
  // What the host sends when the line comes up.
  std::string Start();
  // Takes bytes from the terminal and answers them.  Escape sequences may
  // be split over several calls.
  std::string Feed(const std::string& bytes);
  // A break arrived on the line.
  std::string Break();

 private:
  enum class State { SignOn, SignedOn, SignedOff };

  std::string Key(char ch);
  std::string Sequence(const std::string& seq);
  std::string EndOfLine();

  State state_ = State::SignOn;
  std::string user_;
  std::string line_;
  std::string pending_;  // an escape sequence not yet complete
};

}  // namespace demohost
