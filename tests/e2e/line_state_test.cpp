// The line's state in the host window's title, for a user who has no
// terminal on stderr: seen within a second even while nothing reads the
// line and no input wakes the program.
#include <gtest/gtest.h>

#include <string>

#include "wait.h"
#include "zov1_fixture.h"

namespace zov1_e2e {
namespace {

TEST_F(Zov1OnDisplay, AHostThatEndsShowsAsALostLineInTheTitle) {
  const pid_t pid = Session().Program().Pid();
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        return Session().X().WindowTitle(pid) == "Orvane Test Application";
      },
      kMs));
  Host().CloseMaster();
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        return Session().X().WindowTitle(pid) ==
               "Orvane Test Application - COM1 lost";
      },
      3000))
      << Session().X().WindowTitle(pid);
  std::string err = Session().Program().Stderr();
  EXPECT_NE(err.find("a pseudo-terminal does not come back"), std::string::npos)
      << err;
}

}  // namespace
}  // namespace zov1_e2e
