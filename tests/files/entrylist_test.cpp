// Reading CONTACT.LST into entries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include "app/textfile.h"
#include "kernel/memory.h"
#include "list/entrylist.h"
#include "test_support.h"

namespace zovtest {
namespace {

// Runs the list reader against real files named CONTACT.LST and checks what it leaves in the
// globals apszEntries and nEntries, along with the message boxes it shows. A test makes a TempDir
// first, since the list is opened by its bare name, then puts the file there and calls Load. Load
// runs the reader inside a message loop, so that its boxes can be collected, and Entries copies
// the globals out for comparison.
std::vector<std::string> Entries() {
  return std::vector<std::string>(apszEntries, apszEntries + nEntries);
}

// Loads the list and returns the boxes it showed.
std::vector<Box> Load() {
  // The count is global and outlives a test, so it is cleared here; a zero after a failed load
  // then shows that the load added nothing.
  nEntries = 0;
  strcpy(szAppName, "Farl");
  // -1 is neither of the two expected results, so a callback that did not run fails the check
  // below.
  int nResult = -1;
  auto boxes =
      CallInMessageLoop([&](HWND hwnd) { nResult = LoadEntryList(hwnd); });
  // The result must agree with the boxes on every load: 0 when none was shown, 1 when there was
  // one.
  EXPECT_EQ(nResult, boxes.empty() ? 1 : 0);
  return boxes;
}

TEST(EntryList, SplitsLinesAsTheFileFormatSays) {
  const struct {
    const char* name;
    // A std::string, because one case holds a zero byte; its length of 11 is passed explicitly, as
    // the literal alone would stop at the zero.
    std::string bytes;
    std::vector<std::string> entries;
  } cases[] = {
      {"three lines", "ABC\r\nDEF\r\nGHI\r\n", {"ABC", "DEF", "GHI"}},
      {"no last line end", "ABC\r\nDEF\r\nGH", {"ABC", "DEF", "GH"}},
      {"last line of one character", "ABC\r\nDEF\r\nG", {"ABC", "DEF"}},
      {"one character", "G", {"G"}},
      {"empty file", "", {""}},
      {"empty lines", "\r\n\r\nX\r\n", {"", "", "X"}},
      {"LF line ends", "ABC\nDEF\n", {"ABC\nDEF\n"}},
      {"zero byte ends a line",
       std::string("AB\0CD\r\nEF\r\n", 11),
       {"AB", "D", "EF"}},
      {"lone end-of-file mark", "ABC\r\n\x1a", {"ABC"}},
      {"8-bit and control bytes", "\xe9t\xe9\t\x01\r\n", {"\xe9t\xe9\t\x01"}},
  };
  // The zero-byte case gives "AB", "D", "EF": the byte after the zero is skipped, just as the LF
  // after a CR is. A final single character without a line end is dropped when other lines precede
  // it, but a file that is only "G" keeps it.
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("CONTACT.LST", c.bytes);
    EXPECT_TRUE(Load().empty()) << c.name;
    EXPECT_EQ(Entries(), c.entries) << c.name;
  }
}

TEST(EntryList, KeepsTheFirst99Lines) {
  TempDir dir;
  std::string list;
  for (int i = 0; i < 150; i++) list += "LINE " + std::to_string(i) + "\r\n";
  dir.Write("CONTACT.LST", list);
  Load();
  // Stops the test if the count is off, since slot 98 holds a line only when 99 were stored.
  ASSERT_EQ(nEntries, 99);
  EXPECT_STREQ(apszEntries[98], "LINE 98");
}

TEST(EntryList, ReadsAFileJustUnderTheLimitAndRefusesOneAtIt) {
  for (size_t cb : {23999u, 24000u}) {
    TempDir dir;
    // The total is exactly cb bytes: for 23999 that is 23997 letters plus CR and LF, so the entry
    // is 23997 characters long.
    dir.Write("CONTACT.LST", std::string(cb - 2, 'x') + "\r\n");
    auto boxes = Load();
    if (cb == 23999) {
      EXPECT_TRUE(boxes.empty());
      ASSERT_EQ(nEntries, 1);
      EXPECT_EQ(strlen(apszEntries[0]), cb - 2);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, "File CONTACT.LST is too large.");
      EXPECT_EQ(boxes[0].caption, "Farl");
      EXPECT_EQ(boxes[0].icon, "#32515");
      EXPECT_EQ(nEntries, 0);
    }
  }
}

// Files of /proc state no size and those of /sys a page, whatever they
// hold; the list is what reading gives.
TEST(EntryList, ReadsWhatTheFileHoldsNotTheSizeItStates) {
  for (const char* pszTarget :
       {"/proc/sys/kernel/ostype", "/sys/devices/system/cpu/online"}) {
    std::ifstream in(pszTarget);
    if (!in) continue;  // a machine without sysfs
    // The expected text is read at run time, as it depends on the machine.
    std::string content((std::istreambuf_iterator<char>(in)), {});
    TempDir dir;
    ASSERT_EQ(symlink(pszTarget, "CONTACT.LST"), 0);
    EXPECT_TRUE(Load().empty()) << pszTarget;
    // One entry is expected with its final LF still in it, because an LF alone does not split
    // lines.
    EXPECT_EQ(Entries(), std::vector<std::string>{content}) << pszTarget;
  }
}

TEST(EntryList, FindsTheFileWhateverTheCaseOfItsName) {
  TempDir dir;
  dir.Write("contact.lst", "ABC\r\n");
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(Entries(), std::vector<std::string>{"ABC"});
}

// A missing file, a folder and a FIFO of that name cannot be read; none of
// them may hang the program.
TEST(EntryList, SaysWhenTheFileCannotBeOpened) {
  for (int iCase = 0; iCase < 3; iCase++) {
    TempDir dir;
    if (iCase == 1) mkdir("CONTACT.LST", 0755);
    // Opening a FIFO for reading normally waits for a writer, and there is none here.
    if (iCase == 2) mkfifo("CONTACT.LST", 0644);
    auto boxes = Load();
    ASSERT_EQ(boxes.size(), 1u) << iCase;
    EXPECT_EQ(boxes[0].text, "Cannot open file CONTACT.LST");
    EXPECT_EQ(boxes[0].caption, "Farl");
    EXPECT_EQ(nEntries, 0);
  }
}

TEST(EntryList, SaysWhenThereIsNoMemoryForTheFile) {
  TempDir dir;
  dir.Write("CONTACT.LST", "ABC\r\n");
  wpl::kernel::SetAllocationLimit(0);
  auto boxes = Load();
  // The limit is global, so it is lifted before the assertions, which may leave the test early.
  wpl::kernel::SetAllocationLimit(-1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Cannot allocate memory for CONTACT.LST");
  EXPECT_EQ(nEntries, 0);
}

// When entries cannot be allocated the list keeps those made so far.
TEST(EntryList, StopsCleanlyWhenEntryBlocksRunOut) {
  TempDir dir;
  dir.Write("CONTACT.LST", "A\r\nB\r\nC\r\nD\r\n");
  wpl::kernel::SetAllocationLimit(3);  // the file's block and two entries
  auto boxes = Load();
  wpl::kernel::SetAllocationLimit(-1);
  // Running short of entry blocks is not reported: no box is shown, and Load has already checked
  // that the result is 0.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace zovtest
