// A host that writes without pause: each turn of the message loop reads the
// device a bounded number of times, so a reader that loops while bytes come
// ends, yet takes more than a queue's worth a turn; nothing is lost or
// reordered on the way, and what the driver had to drop is reported as an
// overrun.
#include <poll.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pty_host.h"
#include "serial/read_turn.h"
#include "serial/seam.h"
#include "windows.h"

namespace {

using namespace std::chrono_literals;
using serial_test::PtyHost;

uint64_t turns = 0;
uint64_t Turns() { return turns; }

wpl::serial::LineCounters counters;
bool FakeCounters(int, wpl::serial::LineCounters* p) {
  *p = counters;
  return true;
}

class Flood : public testing::Test {
 protected:
  void SetUp() override {
    setenv("WPL_COM1", host_.SlavePath().c_str(), 1);
    wpl::serial::SetLoopTurns(Turns);
  }
  void TearDown() override {
    CloseComm(0);
    wpl::serial::SetLoopTurns(nullptr);
    wpl::serial::SetLineCounterSource(nullptr);
    unsetenv("WPL_COM1");
  }

  // Keeps the pseudo-terminal as full as it takes.
  void Fill(const std::string& data, size_t* pSent) {
    while (*pSent < data.size()) {
      size_t n = host_.Send(std::string_view(data).substr(*pSent));
      if (n == 0) return;
      *pSent += n;
    }
  }

  PtyHost host_;
};

// Readers of one byte a call, of buffers larger than the queue (which read
// the device straight into them) and of sizes in turn, which mix both.
TEST_F(Flood, OneTurnDeliversABoundedShareAndTheRestFollowsWhole) {
  constexpr int kQueue = 256;
  struct Reader {
    const char* name;
    std::vector<int> sizes;  // of the calls, over and over
  };
  for (const Reader& reader : {Reader{"bytes", {1}}, Reader{"blocks", {4096}},
                               Reader{"mixed", {1, 300, 4096, 7, 256}}}) {
    SCOPED_TRACE(reader.name);
    const int most =
        *std::max_element(reader.sizes.begin(), reader.sizes.end());
    const size_t turnMost =
        size_t(std::max(kQueue, most)) * wpl::serial::ReadTurn::kReadsATurn;
    ASSERT_EQ(OpenComm("COM1", kQueue, kQueue), 0);
    std::string data;
    // The smallest flood: a screen clear again and again, numbered so that
    // a lost or doubled one shows.
    for (int i = 0; i < 5000; ++i) data += "\033[2J" + std::to_string(i);
    size_t sent = 0, mostInATurn = 0, call = 0;
    std::string got;
    std::vector<char> buffer(static_cast<size_t>(most));
    for (int turn = 0; got.size() < data.size() && turn < 100000; ++turn) {
      ++turns;
      Fill(data, &sent);
      // The terminal's loop: read while the port gives something.
      const size_t before = got.size();
      int n;
      while ((n = ReadComm(0, buffer.data(),
                           reader.sizes[call++ % reader.sizes.size()])) > 0) {
        got.append(buffer.data(), size_t(n));
        ASSERT_LE(got.size() - before, turnMost) << "turn " << turn;
      }
      mostInATurn = std::max(mostInATurn, got.size() - before);
      if (got.size() == before) {
        pollfd pfd{host_.Observer(), POLLIN, 0};
        poll(&pfd, 1, 10);
      }
    }
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data) << "bytes lost, doubled or out of order";
    EXPECT_EQ(GetCommError(0, nullptr), 0) << "a pseudo-terminal drops nothing";
    // Ten ticks a second of one queue would fall behind a 115,200-baud line.
    EXPECT_GT(mostInATurn, size_t(kQueue)) << "one queue a turn at most";
    CloseComm(0);
  }
}

TEST_F(Flood, WhatTheDriverDroppedIsAnOverrun) {
  // The driver counts for the device's life: what it dropped before the
  // port was opened is not this run's.
  counters = {5, 2};
  wpl::serial::SetLineCounterSource(FakeCounters);
  ASSERT_EQ(OpenComm("COM1", 64, 64), 0);
  struct Case {
    wpl::serial::LineCounters more;
    int errors;
  };
  for (const Case& c :
       {Case{{0, 0}, 0}, Case{{3, 0}, CE_RXOVER}, Case{{0, 1}, CE_OVERRUN},
        Case{{1, 1}, CE_RXOVER | CE_OVERRUN}}) {
    counters.bufferOverruns += c.more.bufferOverruns;
    counters.hardwareOverruns += c.more.hardwareOverruns;
    EXPECT_EQ(GetCommError(0, nullptr), c.errors)
        << c.more.bufferOverruns << " " << c.more.hardwareOverruns;
    EXPECT_EQ(GetCommError(0, nullptr), 0) << "reported twice";
  }
}

}  // namespace
