// The pairing the run command makes: the demonstration host's program on
// its pseudo-terminal (reached through its --link, as a user's own link
// would be) and the program on the samples.  What the host sent, from its
// --record, is what the terminal shows.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "wait.h"
#include "zov1_fixture.h"

namespace zov1_e2e {
namespace {

class DemoHostWithProgram : public Zov1OnDisplay {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/zov1-e2e-host-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    dir_ = dir;
    std::string error;
    demohost_ = e2e::Process::Start(
        {DEMOHOST_PATH, "--link", Link(), "--record", Record()},
        e2e::CleanEnvironment(), &error);
    ASSERT_TRUE(demohost_) << error;
    struct stat st {};
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return lstat(Link().c_str(), &st) == 0; }, kMs))
        << demohost_->Stderr();
    Zov1OnDisplay::SetUp();
  }

  void TearDown() override {
    if (demohost_) {
      demohost_->Signal(SIGTERM);
      std::optional<int> status = demohost_->WaitExit(kMs);
      EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
      struct stat st {};
      EXPECT_NE(lstat(Link().c_str(), &st), 0) << "the host left its link";
      unlink(Link().c_str());
    }
    unlink(Record().c_str());
    rmdir(dir_.c_str());
  }

  std::string Com1Path() override { return Link(); }
  std::string Link() const { return dir_ + "/host-tty"; }
  std::string Record() const { return dir_ + "/sent"; }

  // Feeds the reference terminal what the host has sent since the last
  // call; true once all it sent so far holds `text`.
  bool SentSoFar(const std::string& text) {
    std::ifstream in(Record(), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
    if (all.size() > sent_.size()) {
      reference_.Feed(std::string_view(all).substr(sent_.size()));
      sent_ = all;
    }
    return sent_.find(text) != std::string::npos;
  }

  // Waits until the host has sent `text` and the terminal shows all the
  // host sent.
  testing::AssertionResult ShowsOnceSent(const Box& client,
                                         const std::string& text) {
    if (!e2e::WaitUntil([&] { return SentSoFar(text); }, kMs)) {
      return testing::AssertionFailure() << "the host never sent " << text;
    }
    return TerminalShows(client, reference_, [&] { SentSoFar(text); });
  }

  std::string dir_;
  std::unique_ptr<e2e::Process> demohost_;
  HeadlessTerminal reference_;
  std::string sent_;
};

TEST_F(DemoHostWithProgram, SignOnMenuAndSignOffAsTheHostSentThem) {
  ASSERT_TRUE(ChooseMenu("alt+t", "s"));
  std::optional<e2e::Json> term = WaitForWindow("Zov1Term", "IBM Host Session");
  ASSERT_TRUE(term);
  Box client = BoxOf((*term)["client"]);

  EXPECT_TRUE(ShowsOnceSent(client, "Type your user id"));
  ASSERT_TRUE(Type("alice"));
  ASSERT_TRUE(Keys("Return"));
  EXPECT_TRUE(ShowsOnceSent(client, "Signed on as ALICE."));
  ASSERT_TRUE(Type("bye"));
  ASSERT_TRUE(Keys("Return"));
  EXPECT_TRUE(ShowsOnceSent(client, "Your session has ended."));

  ASSERT_TRUE(ChooseMenu("alt+space", "c"));
  ASSERT_TRUE(WaitUntilGone("Zov1Term"));
  std::optional<e2e::Json> main = WaitForWindow("Zov1");
  ASSERT_TRUE(main);
  ASSERT_TRUE(WaitUntilActive((*main)["hwnd"].AsInt()));
  ASSERT_TRUE(ChooseMenu("alt+c", "x"));
  EXPECT_TRUE(ExitsWithZero());
}

}  // namespace
}  // namespace zov1_e2e
