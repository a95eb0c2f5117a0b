// DOS-style file functions on POSIX descriptors.  The handle is the
// descriptor itself, so a closed handle fails with EBADF instead of reaching
// another file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "kernel/file_names.h"
#include "windows.h"

namespace {

// DOS error numbers reported in OFSTRUCT.nErrCode.
constexpr WORD kDosFileNotFound = 2;
constexpr WORD kDosPathNotFound = 3;
constexpr WORD kDosAccessDenied = 5;

// Takes an errno value; anything but the two path errors, such as too many open files, is reported
// as access denied.
WORD DosErrorFrom(int err) {
  switch (err) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
      return kDosPathNotFound;
    default:
      return kDosAccessDenied;
  }
}

int AccessMode(WORD wStyle) {
  // The access mode is the low two bits; the unused value 3 falls to read-only.
  switch (wStyle & 3) {
    case OF_WRITE:
      return O_WRONLY;
    case OF_READWRITE:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

// Accepts a null pOf, so callers need not check. The path is a host path, turned back here into
// the program's character set.
void FillOfStruct(LPOFSTRUCT pOf, const std::string& path, WORD wErr) {
  if (!pOf) return;
  pOf->cBytes = sizeof(OFSTRUCT);
  pOf->fFixedDisk = 1;
  pOf->nErrCode = wErr;
  char szFull[PATH_MAX];
  // realpath fails for a file that does not exist; the path then goes in as it was built.
  const std::string name = wpl::kernel::ProgramNameOf(
      realpath(path.c_str(), szFull) ? szFull : path.c_str());
  // Long paths are cut to the structure's field.
  size_t cch = std::min(name.size(), sizeof pOf->szPathName - 1);
  memcpy(pOf->szPathName, name.data(), cch);
  pOf->szPathName[cch] = 0;
}

}  // namespace

int OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, WORD wStyle) {
  if (!lpFileName || !*lpFileName) {
    FillOfStruct(lpReOpenBuff, "", kDosFileNotFound);
    return HFILE_ERROR;
  }
  std::string path = wpl::kernel::HostPathOf(lpFileName);
  int flags = AccessMode(wStyle) | O_CLOEXEC;
  if (wStyle & OF_CREATE) flags |= O_CREAT | O_TRUNC;
  // Non-blocking, so that opening a FIFO cannot hang; only regular files
  // are handed out.
  int fd = open(path.c_str(), flags | O_NONBLOCK, 0644);
  if (fd < 0) {
    // errno is read before FillOfStruct runs, whose realpath call may change it.
    FillOfStruct(lpReOpenBuff, path, DosErrorFrom(errno));
    return HFILE_ERROR;
  }
  struct stat st;
  // A directory opens without error for reading, so the type is checked on the descriptor.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    FillOfStruct(lpReOpenBuff, path, kDosAccessDenied);
    return HFILE_ERROR;
  }
  // F_SETFL replaces the status flags, so the current ones are read first and only O_NONBLOCK is
  // dropped.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FillOfStruct(lpReOpenBuff, path, 0);
  // The 0 returned here means success and is no open handle. With OF_CREATE, the file has already
  // been created or emptied.
  if (wStyle & OF_EXIST) {
    close(fd);
    return 0;
  }
  return fd;
}

int _lopen(LPCSTR lpPathName, int iReadWrite) {
  OFSTRUCT of;
  return OpenFile(lpPathName, &of, (WORD)iReadWrite);
}

WORD _lread(int hFile, LPSTR lpBuffer, WORD wBytes) {
  WORD wDone = 0;
  // One read may give less than asked. With 60 bytes left and 100 wanted, the loop gets 60, then
  // 0, and returns 60.
  while (wDone < wBytes) {
    ssize_t n = read(hFile, lpBuffer + wDone, wBytes - wDone);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return 0xFFFF;
    if (n == 0) break;
    wDone += (WORD)n;
  }
  return wDone;
}

WORD _lwrite(int hFile, LPCSTR lpBuffer, WORD wBytes) {
  WORD wDone = 0;
  while (wDone < wBytes) {
    ssize_t n = write(hFile, lpBuffer + wDone, wBytes - wDone);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure too, since retrying it could loop forever.
    if (n <= 0) return 0xFFFF;
    wDone += (WORD)n;
  }
  return wDone;
}

LONG _llseek(int hFile, LONG lOffset, int iOrigin) {
  // An origin other than 1 or 2 counts from the start of the file.
  int whence = iOrigin == 1 ? SEEK_CUR : iOrigin == 2 ? SEEK_END : SEEK_SET;
  off_t pos = lseek(hFile, lOffset, whence);
  if (pos < 0 || pos > INT32_MAX) return -1;
  return (LONG)pos;
}

int _lclose(int hFile) { return close(hFile) == 0 ? 0 : HFILE_ERROR; }
