/*
 * Drives the demo host's Session directly: a test feeds it the bytes a terminal would send and
 * examines the string it returns as the reply. Start comes first and gives the sign-on screen; the
 * first line fed is the user id, and after it the session shows its menu. Most replies are only
 * searched for a fragment, so other screen text may change; exact comparison is kept for echoes
 * and empty replies.
 */
#include "host_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using demohost::Session;

// Drops the replies to the sign-on, so that a test sees only what its own input brings.
Session SignedOn() {
  Session s;
  s.Start();
  s.Feed("alice\r");
  return s;
}

TEST(DemoHostSession, SignOnEchoesTheUserIdAndShowsTheMenu) {
  Session s;
  EXPECT_NE(s.Start().find("\033[2J"), std::string::npos);
  EXPECT_EQ(s.Feed("al"), "al");
  std::string menu = s.Feed("ice\r");
  EXPECT_EQ(menu.substr(0, 3), "ice");
  EXPECT_NE(menu.find("MAIN MENU"), std::string::npos);
  EXPECT_NE(menu.find("Signed on as ALICE."), std::string::npos);
}

// Each key of the terminal arrives as the bytes it sends; the host names it.
TEST(DemoHostSession, NamesEveryKeyOfTheTerminal) {
  // An octal escape takes at most three digits, so "\0331" is ESC followed by the character 1.
  const struct {
    std::string bytes;
    std::string name;
  } cases[] = {
      {"\0331", " F1 "},      {"\0339", " F9 "},     {"\0330", " F10 "},
      {"\033-", " F11 "},     {"\033=", " F12 "},    {"\033OA", " Up "},
      {"\033OB", " Down "},   {"\033OC", " Right "}, {"\033OM", " Page Down "},
      {"\033On", " Insert "}, {"\n", " End "},       {"\177", " Delete "},
      {"\026", " Page Up "},  {"\003", " Ctrl+C "},
  };
  for (const auto& c : cases) {
    // A new session for each key keeps the state left by one key away from the next.
    Session s = SignedOn();
    EXPECT_NE(s.Feed(c.bytes).find(c.name), std::string::npos) << c.name;
  }
}

TEST(DemoHostSession, SequencesSplitAcrossReadsAreJoined) {
  Session s = SignedOn();
  EXPECT_EQ(s.Feed("\033"), "");
  EXPECT_EQ(s.Feed("O"), "");
  EXPECT_NE(s.Feed("A").find(" Up "), std::string::npos);
}

TEST(DemoHostSession, BackspaceTakesBackTheLastTypedCharacter) {
  Session s = SignedOn();
  s.Feed("lisx");
  // The reply steps back, overwrites the x with a blank and steps back again; the t that follows
  // then completes "list".
  EXPECT_EQ(s.Feed("\033OD"), "\b \b");
  EXPECT_NE(s.Feed("t\r").find("You typed: list"), std::string::npos);
  // Nothing typed: nothing to take back.
  EXPECT_EQ(s.Feed("\033OD"), "");
}

TEST(DemoHostSession, KeyScreensRedrawTheLineBeingTyped) {
  Session s = SignedOn();
  s.Feed("hel");
  std::string out = s.Feed("\0333");
  EXPECT_EQ(out.substr(out.size() - 3), "hel");
}

TEST(DemoHostSession, AZeroByteIsABreak) {
  Session s = SignedOn();
  s.Feed("half a line");
  // Built from a count, since a string made from the literal "\0" would be empty.
  EXPECT_NE(s.Feed(std::string(1, '\0')).find(" BREAK "), std::string::npos);
  EXPECT_NE(s.Feed("\r").find("Ready."), std::string::npos);
}

TEST(DemoHostSession, ByeSignsOffAndEnterSignsOnAgain) {
  Session s = SignedOn();
  EXPECT_NE(s.Feed("bye\r").find("SIGNED OFF"), std::string::npos);
  EXPECT_NE(s.Feed("\r").find("Type your user id"), std::string::npos);
}

}  // namespace
