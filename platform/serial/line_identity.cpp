/*
 * Note records the link and the kind of device at opening; Awaited and Judge work from that record
 * later, and IsJudgedDevice ties the descriptor finally opened to the verdict. Note has to run
 * first, since a fresh object counts as neither link nor pseudo-terminal.
 */
#include "serial/line_identity.h"

#include <sys/sysmacros.h>
#include <unistd.h>

namespace wpl::serial {

namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool IsPtySlaveDevice(dev_t rdev) {
  unsigned nMajor = major(rdev);
  return nMajor >= 136 && nMajor <= 143;
}

void LineIdentity::Note(const std::string& path, int fd) {
  struct stat link {};
  // lstat examines the link itself, while fstat below examines the device that was really opened,
  // whatever the path names by then.
  fLink_ = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  linkDev_ = fLink_ ? link.st_dev : 0;
  linkIno_ = fLink_ ? link.st_ino : 0;
  linkCtime_ = fLink_ ? link.st_ctim : timespec{};
  struct stat device {};
  fPty_ = fstat(fd, &device) == 0 && S_ISCHR(device.st_mode) &&
          IsPtySlaveDevice(device.st_rdev);
}

const char* LineIdentity::Awaited() const {
  if (NeverComesBack())
    return "a pseudo-terminal does not come back, so the line stays closed";
  if (fPty_) return "waiting for the link to be made anew";
  return "looking for it again";
}

LineIdentity::Verdict LineIdentity::Judge(const std::string& path) const {
  if (NeverComesBack())
    return {false, 0, "a pseudo-terminal does not come back"};
  struct stat link {};
  struct stat device {};
  // stat follows the link, so a link whose target is gone fails here and counts as nothing there
  // yet.
  if (lstat(path.c_str(), &link) != 0 || stat(path.c_str(), &device) != 0)
    return {false, 0, nullptr};
  if (!S_ISCHR(device.st_mode))
    return {false, 0, "what is there now is not a serial device"};
  bool fLink = S_ISLNK(link.st_mode);
  // A link also counts as new when none was noted at opening, as after a plain device name.
  bool fMadeAnew =
      fLink && !(fLink_ && link.st_dev == linkDev_ && link.st_ino == linkIno_ &&
                 SameTime(link.st_ctim, linkCtime_));
  if (IsPtySlaveDevice(device.st_rdev)) {
    // The number a lost pseudo-terminal had is handed to whoever opens a
    // terminal next; only a link its own host made anew leads to the line.
    if (!fMadeAnew)
      return {false, 0,
              "the pseudo-terminal there now is another program's, not the "
              "line's"};
    if (device.st_uid != getuid())
      return {false, 0,
              "the pseudo-terminal there now belongs to another user"};
  } else if (fPty_ && !fMadeAnew) {
    // A line that was a pseudo-terminal takes another kind of device only through a new link; a
    // line that was not one needs no link for it.
    return {false, 0, "the device there now is not the line's"};
  }
  return {true, device.st_rdev, nullptr};
}

bool LineIdentity::IsJudgedDevice(int fd, const Verdict& verdict) {
  struct stat device {};
  return fstat(fd, &device) == 0 && S_ISCHR(device.st_mode) &&
         device.st_rdev == verdict.rdev;
}

}  // namespace wpl::serial
