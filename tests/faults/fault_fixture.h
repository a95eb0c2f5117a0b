// What the fault tests share: a serial line that can be pulled out and put
// back under the same path, and the screen model's invariants.
#pragma once

#include <memory>
#include <string>

#include "program_fixture.h"
#include "pty_host.h"

namespace zovtest {

// A pseudo-terminal reached through a path of its own (a symbolic link),
// as a USB adapter is reached through its device name: pulling it out
// hangs the line up and removes the path, putting it back makes a new
// device under the same path.
class ReplugLine {
 public:
  explicit ReplugLine(std::string path);
  ~ReplugLine();
  ReplugLine(const ReplugLine&) = delete;
  ReplugLine& operator=(const ReplugLine&) = delete;

  const std::string& Path() const { return path_; }
  serial_test::PtyHost& Host() { return *host_; }
  void Unplug();
  void Replug();

 private:
  std::string path_;
  std::unique_ptr<serial_test::PtyHost> host_;
};

// Checks what must hold whatever the host sent: the screen model's
// invariants (screen_invariants.h), and no zero inside a row, so that each
// row still draws as its 80 characters.  `where` names the input in failure
// messages.
void ExpectScreenSound(const std::string& where);

}  // namespace zovtest
