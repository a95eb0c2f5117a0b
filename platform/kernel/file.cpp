// DOS-style file functions on POSIX descriptors.  The handle is the
// descriptor itself, so a closed handle fails with EBADF instead of reaching
// another file.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "windows.h"

namespace {

// DOS error numbers reported in OFSTRUCT.nErrCode.
constexpr WORD kDosFileNotFound = 2;
constexpr WORD kDosPathNotFound = 3;
constexpr WORD kDosAccessDenied = 5;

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

// DOS names are case-blind: find the directory entry that matches `name`
// without regard to case, preferring an exact match.
std::string ResolveCaseBlind(const std::string& path) {
  if (access(path.c_str(), F_OK) == 0) return path;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return path;
  DIR* pDir = opendir(dir.empty() ? "/" : dir.c_str());
  if (!pDir) return path;
  std::string found = path;
  while (dirent* pEnt = readdir(pDir)) {
    if (strcasecmp(pEnt->d_name, base.c_str()) == 0) {
      found =
          slash == std::string::npos ? pEnt->d_name : dir + "/" + pEnt->d_name;
      break;
    }
  }
  closedir(pDir);
  return found;
}

int AccessMode(WORD wStyle) {
  switch (wStyle & 3) {
    case OF_WRITE:
      return O_WRONLY;
    case OF_READWRITE:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

void FillOfStruct(LPOFSTRUCT pOf, const std::string& path, WORD wErr) {
  if (!pOf) return;
  pOf->cBytes = sizeof(OFSTRUCT);
  pOf->fFixedDisk = 1;
  pOf->nErrCode = wErr;
  char szFull[PATH_MAX];
  const char* psz = realpath(path.c_str(), szFull) ? szFull : path.c_str();
  // Long paths are cut to the structure's field.
  size_t cch = std::min(strlen(psz), sizeof pOf->szPathName - 1);
  memcpy(pOf->szPathName, psz, cch);
  pOf->szPathName[cch] = 0;
}

}  // namespace

int OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, WORD wStyle) {
  if (!lpFileName || !*lpFileName) {
    FillOfStruct(lpReOpenBuff, "", kDosFileNotFound);
    return HFILE_ERROR;
  }
  std::string path = ResolveCaseBlind(lpFileName);
  int flags = AccessMode(wStyle) | O_CLOEXEC;
  if (wStyle & OF_CREATE) flags |= O_CREAT | O_TRUNC;
  // Non-blocking, so that opening a FIFO cannot hang; only regular files
  // are handed out.
  int fd = open(path.c_str(), flags | O_NONBLOCK, 0644);
  if (fd < 0) {
    FillOfStruct(lpReOpenBuff, path, DosErrorFrom(errno));
    return HFILE_ERROR;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    FillOfStruct(lpReOpenBuff, path, kDosAccessDenied);
    return HFILE_ERROR;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FillOfStruct(lpReOpenBuff, path, 0);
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
    if (n <= 0) return 0xFFFF;
    wDone += (WORD)n;
  }
  return wDone;
}

LONG _llseek(int hFile, LONG lOffset, int iOrigin) {
  int whence = iOrigin == 1 ? SEEK_CUR : iOrigin == 2 ? SEEK_END : SEEK_SET;
  off_t pos = lseek(hFile, lOffset, whence);
  if (pos < 0 || pos > INT32_MAX) return -1;
  return (LONG)pos;
}

int _lclose(int hFile) { return close(hFile) == 0 ? 0 : HFILE_ERROR; }
