// The KERNEL file and memory functions the list and item readers build on,
// on their own: what OpenFile answers and fills in, reads and seeks at the
// ends of a file, and blocks that start zeroed and count their locks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "kernel/memory.h"
#include "test_support.h"
#include "windows.h"

namespace {

using zovtest::TempDir;

struct OpenCase {
  const char* what;
  const char* pszName;  // as the program passes it
  bool fOpens;
  WORD nErrCode;
  const char* pszPathEnd;  // how of.szPathName ends ("" for no check)
};

TEST(KernelFiles, OpenFileAnswersAndFillsInItsStructure) {
  TempDir dir;
  dir.Write("Notes.Txt", "hello");
  ASSERT_EQ(mkdir("ADIR", 0755), 0);
  ASSERT_EQ(mkfifo("PIPE", 0644), 0);
  const OpenCase aCases[] = {
      {"the same name", "Notes.Txt", true, 0, "/Notes.Txt"},
      {"another case", "NOTES.TXT", true, 0, "/Notes.Txt"},
      {"a missing file", "MISSING.TXT", false, 2, "MISSING.TXT"},
      {"a file as a folder", "Notes.Txt/X.TXT", false, 3, ""},
      {"an empty name", "", false, 2, ""},
      {"a directory", "ADIR", false, 5, "/ADIR"},
      {"a FIFO, at once", "PIPE", false, 5, "/PIPE"},
  };
  for (const OpenCase& c : aCases) {
    OFSTRUCT of;
    memset(&of, 0xAA, sizeof of);
    const int hFile = OpenFile(c.pszName, &of, OF_READ);
    EXPECT_EQ(hFile >= 0, c.fOpens) << c.what;
    EXPECT_EQ(of.nErrCode, c.nErrCode) << c.what;
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT)) << c.what;
    const std::string path = of.szPathName;
    EXPECT_TRUE(path.ends_with(c.pszPathEnd)) << c.what << ": " << path;
    if (hFile >= 0) {
      EXPECT_EQ(_lclose(hFile), 0) << c.what;
    }
  }
  // OF_EXIST only asks: nothing stays open, so the lowest free descriptor
  // is the same after it.
  const auto lowestFree = [] {
    const int fd = open("/dev/null", O_RDONLY);
    close(fd);
    return fd;
  };
  const int fdFree = lowestFree();
  OFSTRUCT of;
  EXPECT_EQ(OpenFile("NOTES.TXT", &of, OF_EXIST), 0);
  EXPECT_EQ(lowestFree(), fdFree);
}

// The program's names are Windows-1252 and DOS-style; the files on disk are
// named as Linux tools name them, or with the program's own bytes.
TEST(KernelFiles, OpenFileFindsTheFileANameMeans) {
  TempDir dir;
  const struct {
    const char* pszFile;  // on disk
    const char* pszBytes;
  } aFiles[] = {
      {"Caf\xC3\xA9.txt", "utf-8"},
      {"R\xE9SUM\xE9.TXT", "raw"},
      {"B\xC3\xA9.TXT", "both: utf-8"},
      {"B\xE9.TXT", "both: raw"},
      {"NOTES", "no extension"},
      {"ODD.", "a real trailing dot"},
      {"\xC3\x89T\xC3\x89.TXT", "upper-case utf-8"},
  };
  for (const auto& f : aFiles) dir.Write(f.pszFile, f.pszBytes);
  const struct {
    const char* pszName;  // as the program passes it
    const char* pszRead;  // nullptr: not found
    const char* pszPathEnd;
  } aCases[] = {
      {"caf\xE9.txt", "utf-8", "/Caf\xE9.txt"},
      {"CAF\xC9.TXT", "utf-8", "/Caf\xE9.txt"},
      {"r\xE9sum\xE9.txt", "raw", "/R\xE9SUM\xE9.TXT"},
      {"B\xE9.TXT", "both: utf-8", "/B\xE9.TXT"},
      {"\xE9t\xE9.txt", "upper-case utf-8", "/\xC9T\xC9.TXT"},
      {"NOTES.", "no extension", "/NOTES"},
      {"notes.", "no extension", "/NOTES"},
      {"ODD.", "a real trailing dot", "/ODD."},
      {"odd", nullptr, "odd"},
      {"CAFE.TXT", nullptr, "CAFE.TXT"},
  };
  for (const auto& c : aCases) {
    OFSTRUCT of;
    const int hFile = OpenFile(c.pszName, &of, OF_READ);
    const std::string path = of.szPathName;
    EXPECT_TRUE(path.ends_with(c.pszPathEnd)) << c.pszName << ": " << path;
    if (!c.pszRead) {
      EXPECT_LT(hFile, 0) << c.pszName;
      continue;
    }
    ASSERT_GE(hFile, 0) << c.pszName;
    char buf[32] = {};
    _lread(hFile, buf, sizeof buf - 1);
    EXPECT_STREQ(buf, c.pszRead) << c.pszName;
    _lclose(hFile);
  }
}

TEST(KernelFiles, ReadsAndSeeksAtTheEndsOfAFile) {
  TempDir dir;
  dir.Write("DATA.TXT", "0123456789");
  OFSTRUCT of;
  const int hFile = OpenFile("DATA.TXT", &of, OF_READ);
  ASSERT_GE(hFile, 0);
  char sz[32] = "";
  EXPECT_EQ(_lread(hFile, sz, 4), 4);
  EXPECT_EQ(std::string(sz, 4), "0123");
  EXPECT_EQ(_llseek(hFile, 0L, 1), 4);   // where it is
  EXPECT_EQ(_llseek(hFile, 0L, 2), 10);  // the length
  EXPECT_EQ(_lread(hFile, sz, 4), 0);    // nothing after the end
  EXPECT_EQ(_llseek(hFile, 7L, 0), 7);
  EXPECT_EQ(_lread(hFile, sz, 20), 3);  // only the rest
  EXPECT_EQ(std::string(sz, 3), "789");
  EXPECT_EQ(_llseek(hFile, -1L, 0), -1);  // before the start
  EXPECT_EQ(_lclose(hFile), 0);
  EXPECT_EQ(_lclose(hFile), HFILE_ERROR);
  EXPECT_EQ(_lread(hFile, sz, 1), 0xFFFF);
}

TEST(KernelMemory, BlocksStartZeroedAndCountTheirLocks) {
  const size_t nGlobals = wpl::kernel::LiveGlobalBlocks();
  // Fill the heap with a pattern first, so that zeroes are not luck.
  HANDLE hDirty = GlobalAlloc(GMEM_MOVEABLE, 4096);
  memset(GlobalLock(hDirty), 0x5A, 4096);
  GlobalUnlock(hDirty);
  GlobalFree(hDirty);

  HANDLE hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
  ASSERT_TRUE(hMem);
  EXPECT_EQ(GlobalSize(hMem), 4096u);
  LPSTR p = GlobalLock(hMem);
  ASSERT_TRUE(p);
  for (int i = 0; i < 4096; i++) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(GlobalLock(hMem), p);   // the block does not move
  EXPECT_TRUE(GlobalUnlock(hMem));  // still locked once
  EXPECT_FALSE(GlobalUnlock(hMem));
  EXPECT_FALSE(GlobalUnlock(hMem));  // not locked at all
  EXPECT_EQ(GlobalFree(hMem), 0);
  EXPECT_EQ(GlobalFree(hMem), hMem);  // already gone
  EXPECT_EQ(GlobalLock(hMem), nullptr);
  EXPECT_EQ(wpl::kernel::LiveGlobalBlocks(), nGlobals);

  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 17ul * 1024 * 1024), 0);

  const size_t nLocals = wpl::kernel::LiveLocalBlocks();
  HANDLE hLocal = LocalAlloc(LMEM_FIXED, 17);
  ASSERT_TRUE(hLocal);
  EXPECT_EQ(LocalSize(hLocal), 17);
  PSTR psz = LocalLock(hLocal);
  ASSERT_TRUE(psz);
  strcpy(psz, "sixteen letters.");
  EXPECT_STREQ(LocalLock(hLocal), "sixteen letters.");
  EXPECT_EQ(LocalFree(hLocal), 0);
  EXPECT_EQ(wpl::kernel::LiveLocalBlocks(), nLocals);

  // The out-of-memory switch the fault tests use.
  wpl::kernel::SetAllocationLimit(1);
  HANDLE hOne = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_TRUE(hOne);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 8), 0);
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, 8), 0);
  wpl::kernel::SetAllocationLimit(-1);
  GlobalFree(hOne);
}

}  // namespace
