/*
 * Gives the calling process a mount namespace in which /dev/pts and /dev/ptmx belong to a fresh
 * devpts instance. The work is done once and its outcome kept, so later calls repeat the first
 * answer. Each step relies on the one before: unshare, map the user if not root, make the mounts
 * private, then mount.
 */
#include "private_devpts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace serial_test {

namespace {

bool WriteFile(const char* pszPath, const std::string& text) {
  std::ofstream f(pszPath);
  f << text;
  f.close();
  return bool(f);
}

std::string Failed(const char* pszWhat) {
  return std::string(pszWhat) + ": " + std::strerror(errno);
}

std::string Enter() {
  uid_t uid = geteuid();
  gid_t gid = getegid();
  // Without root, a user namespace gives the right to mount.
  int flags = CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER);
  if (unshare(flags) != 0) return Failed("unshare");
  if (uid != 0) {
    // The kernel lets an unprivileged process write gid_map only after setgroups has been denied.
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "cannot map the user into the namespace";
  }
  // Without this the mounts below could spread to the rest of the machine.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return Failed("making the mounts private");
  if (mount("devpts", "/dev/pts", "devpts", 0, "newinstance,ptmxmode=0666") !=
      0)
    return Failed("mounting a devpts instance");
  if (mount("/dev/pts/ptmx", "/dev/ptmx", nullptr, MS_BIND, nullptr) != 0)
    return Failed("binding its ptmx");
  return "";
}

}  // namespace

bool EnterPrivateDevpts(std::string* pWhy) {
  // Unsharing again would stack namespaces; the static keeps a failure as well as a success.
  static const std::string why = Enter();
  *pWhy = why;
  return why.empty();
}

}  // namespace serial_test
