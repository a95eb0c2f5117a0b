// What makes a device that turns up under a lost line's path the user's line
// again, and not someone else's device that merely got its name: a
// pseudo-terminal's number goes to the next terminal anyone opens, and a
// link left behind by a host that ended points at that number too.
#pragma once

#include <sys/stat.h>

#include <string>

namespace wpl::serial {

class LineIdentity {
 public:
  // Notes what `path` was when it was opened as `fd`: a link or the
  // device's own name, and what kind of device.
  void Note(const std::string& path, int fd);

  // A pseudo-terminal named by its own path: once it hangs up it is gone
  // for good.
  bool NeverComesBack() const { return fPty_ && !fLink_; }
  // What the line waits for once it is lost, in words for the user.
  const char* Awaited() const;

  struct Verdict {
    bool fTake;          // the device at the path may be opened as the line
    dev_t rdev;          // the device judged, when fTake
    const char* pszWhy;  // why not, when !fTake (nullptr: nothing there yet)
  };
  // Judges what `path` names now, before anything is opened.
  Verdict Judge(const std::string& path) const;
  // Whether the descriptor opened after a favourable Judge is still the
  // device that was judged (the path may have changed in between).
  static bool IsJudgedDevice(int fd, const Verdict& verdict);

 private:
  bool fLink_ = false;
  bool fPty_ = false;
  // The link's own identity: a link made anew has another inode or change
  // time, while a stale one keeps both whatever its target has become.
  dev_t linkDev_ = 0;
  ino_t linkIno_ = 0;
  timespec linkCtime_{};
};

// Unix98 pseudo-terminal slaves.
bool IsPtySlaveDevice(dev_t rdev);

}  // namespace wpl::serial
