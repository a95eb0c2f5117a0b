/*
 * Stands in for a serial device that can vanish and return, using a pseudo-terminal behind a
 * symbolic link, and checks the screen model after difficult input.
 */
#include "fault_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "screen_invariants.h"
#include "terminal/termscreen.h"

namespace zovtest {

ReplugLine::ReplugLine(std::string path) : path_(std::move(path)) { Replug(); }

ReplugLine::~ReplugLine() {
  host_.reset();
  unlink(path_.c_str());
}

void ReplugLine::Unplug() {
  host_->CloseMaster();
  host_->CloseObserver();
  unlink(path_.c_str());
}

void ReplugLine::Replug() {
  host_ = std::make_unique<serial_test::PtyHost>();
  // Made under a second name and moved into place, so that the path never
  // names half a device.
  std::string temp = path_ + ".new";
  // A link left by an interrupted run would make symlink fail with EEXIST.
  unlink(temp.c_str());
  if (symlink(host_->SlavePath().c_str(), temp.c_str()) != 0 ||
      rename(temp.c_str(), path_.c_str()) != 0)
    ADD_FAILURE() << "cannot make " << path_ << ": " << strerror(errno);
}

// A failed ASSERT only returns from here, so a caller that must stop too wraps the call in
// ASSERT_NO_FATAL_FAILURE.
void ExpectScreenSound(const std::string& where) {
  ASSERT_STREQ(BrokenScreenInvariant(), nullptr) << where;
  for (int iRow = 0; iRow < SCREEN_ROWS; iRow++) {
    ASSERT_EQ(memchr(achScreen[iRow], 0, SCREEN_COLS), nullptr)
        << where << ": a zero inside row " << iRow;
  }
}

}  // namespace zovtest
