// The recorded host output must leave the last screen readable whatever
// the flood's size: a flood cut inside a sequence or in reverse video once
// spoilt it on every terminal.
#include "host_output.h"

#include <gtest/gtest.h>

#include "headless_terminal.h"
#include "last_screen.h"

namespace {

TEST(PeersHostOutput, TheLastScreenReadsBackAfterAFloodOfAnySize) {
  // Sizes that end in a line's number, in its reverse video, inside its
  // cursor sequence and in its erase; 0.2 MiB was one that failed.
  for (size_t floodBytes : {1u, 5u, 9u, 20u, 85u, 1000u, 209715u}) {
    SCOPED_TRACE(floodBytes);
    HeadlessTerminal reference;
    ASSERT_TRUE(reference.IsOpen());
    std::string why;
    const std::string bytes =
        peers::RecordHostOutput(floodBytes, reference, why);
    ASSERT_FALSE(bytes.empty()) << why;
    EXPECT_GE(bytes.size(), floodBytes);
    const std::optional<peers::Cells> cells =
        peers::ReadLastScreen(reference.Pixels(), why);
    ASSERT_TRUE(cells) << why;
  }
}

}  // namespace
