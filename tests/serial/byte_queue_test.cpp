/*
 * Compares a fixed-size byte ring with a std::deque that receives the same bytes, then pins down
 * where the free and data spans fall for one known layout. Bytes go in by Push, or by writing into
 * FreeSpan and calling Commit; they come out by Pop, or by reading DataSpan and calling Consume.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "serial/byte_queue.h"

namespace {

using wpl::serial::ByteQueue;

// Fills and drains a small ring in uneven steps, through both the copying
// calls and the span calls the port uses for readv and writev, and checks
// it against a plain double-ended queue.
TEST(ByteQueue, KeepsOrderAcrossTheWrap) {
  ByteQueue q;
  ASSERT_TRUE(q.Allocate(7));
  std::deque<unsigned char> model;
  unsigned char next = 0;
  for (int step = 0; step < 200; ++step) {
    // The amounts repeat after nine steps: pushes ask for 0, 6, 3, commits for 5, 2, 8, drains for
    // 1, 7, 4. That is 24 in against 12 out, so the ring of 7 runs full and short writes occur.
    size_t want = size_t(step * 5 % 9);
    if (step % 3 == 0) {
      std::vector<unsigned char> in(want);
      for (size_t i = 0; i < want; ++i) in[i] = (unsigned char)(next + i);
      size_t n = q.Push(in);
      EXPECT_EQ(n, std::min(want, 7 - model.size()));
      model.insert(model.end(), in.begin(), in.begin() + long(n));
      next = (unsigned char)(next + n);
    } else if (step % 3 == 1) {
      size_t target = std::min(want, q.Free());
      size_t n = 0;
      // These bytes count as data only after Commit, so part 0 must be filled before part 1.
      for (int part = 0; part < 2; ++part)
        for (unsigned char& b : q.FreeSpan(part))
          if (n < target) {
            b = next;
            model.push_back(next++);
            ++n;
          }
      q.Commit(n);
    } else {
      std::vector<unsigned char> seen;
      for (int part = 0; part < 2; ++part)
        for (unsigned char b : q.DataSpan(part)) seen.push_back(b);
      ASSERT_EQ(seen, std::vector<unsigned char>(model.begin(), model.end()));
      size_t n = std::min(want, model.size());
      if (step % 2) {
        q.Consume(n);
      } else {
        std::vector<unsigned char> out(n);
        ASSERT_EQ(q.Pop(out), n);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), model.begin()));
      }
      model.erase(model.begin(), model.begin() + long(n));
    }
    ASSERT_EQ(q.Size(), model.size()) << "step " << step;
    ASSERT_EQ(q.Free(), 7 - model.size());
  }
}

TEST(ByteQueue, FreeSpansCoverTheFreeSpace) {
  ByteQueue q;
  ASSERT_TRUE(q.Allocate(8));
  unsigned char in[6] = {1, 2, 3, 4, 5, 6};
  q.Push(in);
  unsigned char out[4];
  q.Pop(out);  // the data now sits at 4..5
  EXPECT_EQ(q.FreeSpan(0).size() + q.FreeSpan(1).size(), 6u);
  EXPECT_EQ(q.FreeSpan(0).size(), 2u);  // 6..7, then 0..3
  // The data now starts at 4 and fills the ring: 4..7, then 0..3.
  q.Commit(6);
  EXPECT_EQ(q.Free(), 0u);
  EXPECT_EQ(q.FreeSpan(0).size() + q.FreeSpan(1).size(), 0u);
  EXPECT_EQ(q.DataSpan(0).size(), 4u);
  EXPECT_EQ(q.DataSpan(1).size(), 4u);
}

}  // namespace
