// Item files: the name an entry gives, the scroll count and the text shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <string>

#include "app/textfile.h"
#include "list/entrylist.h"
#include "test_support.h"
#include "viewer/itemfile.h"

namespace zovtest {
namespace {

// Checks how a list entry becomes a file name and what loading that file does to the edit control,
// to nScrollLines and to the message boxes. LoadItem stands in for the list: it puts one entry
// into the global array, creates an edit control with some earlier text and runs LoadItemFile on
// it in a message loop. The earlier text tells a failed load, which must leave it alone, from a
// successful one, which replaces it. Files are opened by bare name, so a TempDir has to exist
// before LoadItem is called.
TEST(ItemFileName, TakesBaseFromColumnSevenAndExtensionFromColumnZero) {
  const struct {
    const char* entry;
    const char* name;
  } cases[] = {
      {"TXT    NOTES and more text", "NOTES.TXT"},
      {"TXT    NOTES", "NOTES.TXT"},
      {"TXT    ABCDEFGHIJ", "ABCDEFGH.TXT"},
      {"T X    NOTES", "NOTES.T"},
      {"TXT     NOTES", ".TXT"},  // a space in column 7
      {"TXT", ".TXT"},
      {"TXT    ", ".TXT"},
      {"", "."},
      {"DOCUMENT", "T.DOC"},
  };
  // "DOCUMENT" shows both fields at work: columns 0 to 2 give DOC, column 7 gives T, hence T.DOC.
  // A space ends either field, so "T X" yields only T, and the base is cut at eight characters.
  for (const auto& c : cases) {
    char szName[ITEM_NAME_SIZE];
    ItemFileName(c.entry, szName);
    EXPECT_STREQ(szName, c.name) << c.entry;
  }
}

// Loads entry 0's item into an edit control and returns the boxes shown.
struct Loaded {
  // Neither 0 (failure) nor 1 (success), so a load that did not run is noticed.
  int nResult = -1;
  std::string text;
  std::vector<Box> boxes;
};

Loaded LoadItem(const char* pszEntry, const char* pszPreviousText = "") {
  // Static because apszEntries keeps a pointer to it after this function returns. An entry must
  // fit in 127 characters plus the terminator.
  static char szEntry[128];
  strcpy(szEntry, pszEntry);
  apszEntries[0] = szEntry;
  nEntries = 1;
  strcpy(szAppName, "Farl");
  Loaded loaded;
  loaded.boxes = CallInMessageLoop([&](HWND hwnd) {
    HWND hEdit = CreateWindow("edit", pszPreviousText, WS_CHILD | ES_MULTILINE,
                              0, 0, 100, 100, hwnd, 1, 1, NULL);
    loaded.nResult = LoadItemFile(hwnd, hEdit, 0);
    // Read inside the callback, where the control's handle is in scope.
    loaded.text = TextOf(hEdit);
  });
  return loaded;
}

TEST(LoadItemFile, ShowsTheTextAfterTheFirstLineAndKeepsItsScrollCount) {
  const struct {
    std::string first;
    short nScroll;
  } cases[] = {
      {"12", 12},   {"abc", 0},   {" -3x", -3},       {"\t+7", 7},
      {"65536", 0}, {"65537", 1}, {"-32768", -32768},
  };
  // The number may follow blanks and a sign and ends at the first other character, so " -3x" gives
  // -3; with no digits it is 0. 65537 keeps its low 16 bits and gives 1.
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("NOTES.TXT", c.first + "\r\nline 1\r\nline 2\r\n");
    // No case expects 99, so a load that leaves the count untouched fails.
    nScrollLines = 99;
    Loaded loaded = LoadItem("TXT    NOTES");
    EXPECT_EQ(loaded.nResult, 1);
    EXPECT_TRUE(loaded.boxes.empty());
    EXPECT_EQ(nScrollLines, c.nScroll) << c.first;
    EXPECT_EQ(loaded.text, "line 1\r\nline 2\r\n");
  }
}

// Digits accumulate in 16 bits, so a long number keeps its low 16 bits.
TEST(LoadItemFile, ALongNumberWrapsInSixteenBits) {
  TempDir dir;
  dir.Write("NOTES.TXT", "1000000007\r\n");  // 1000000007 mod 65536 = 51719
  LoadItem("TXT    NOTES");
  // As a signed 16-bit value this is 51719 - 65536 = -13817.
  EXPECT_EQ(nScrollLines, (short)51719);
}

TEST(LoadItemFile, AFileWithoutLineEndShowsNothing) {
  TempDir dir;
  dir.Write("NOTES.TXT", "5");
  Loaded loaded = LoadItem("TXT    NOTES", "old text");
  EXPECT_EQ(loaded.nResult, 1);
  // The number counts even though no line end follows it; the text after the first line is then
  // empty and replaces the old text.
  EXPECT_EQ(nScrollLines, 5);
  EXPECT_EQ(loaded.text, "");
}

TEST(LoadItemFile, ReadsAFileJustUnderTheLimitAndRefusesOneAtIt) {
  for (size_t cb : {23999u, 24000u}) {
    TempDir dir;
    // The first line takes 3 bytes, so the file is exactly cb bytes long and 23996 letters are
    // shown for the smaller size.
    dir.Write("NOTES.TXT", "0\r\n" + std::string(cb - 3, 'x'));
    // Differs from the 0 in the file, so a refused load that had already stored the file's count
    // would be caught.
    nScrollLines = 4;
    Loaded loaded = LoadItem("TXT    NOTES", "old text");
    if (cb == 23999) {
      EXPECT_EQ(loaded.nResult, 1);
      EXPECT_EQ(loaded.text.size(), cb - 3);
    } else {
      EXPECT_EQ(loaded.nResult, 0);
      ASSERT_EQ(loaded.boxes.size(), 1u);
      EXPECT_EQ(loaded.boxes[0].text, "File NOTES.TXT is too large.");
      EXPECT_EQ(loaded.boxes[0].caption, "Farl");
      EXPECT_EQ(loaded.boxes[0].icon, "#32515");
      // A failure keeps what was shown before.
      EXPECT_EQ(loaded.text, "old text");
      EXPECT_EQ(nScrollLines, 4);
    }
  }
}

// /proc/filesystems states no size but holds lines.
TEST(LoadItemFile, ReadsWhatTheFileHoldsNotTheSizeItStates) {
  std::ifstream in("/proc/filesystems");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  // Without a line end there would be no text to show and the comparison below would prove
  // nothing.
  ASSERT_NE(content.find('\n'), std::string::npos);
  TempDir dir;
  ASSERT_EQ(symlink("/proc/filesystems", "NOTES.TXT"), 0);
  Loaded loaded = LoadItem("TXT    NOTES", "old text");
  EXPECT_EQ(loaded.nResult, 1);
  EXPECT_TRUE(loaded.boxes.empty());
  // Here a lone LF ends the first line, unlike in CONTACT.LST, where only CR or a zero byte ends
  // one.
  EXPECT_EQ(loaded.text, content.substr(content.find('\n') + 1));
}

TEST(LoadItemFile, FindsTheFileWhateverTheCaseOfItsName) {
  TempDir dir;
  dir.Write("Notes.Txt", "1\r\nhello\r\n");
  Loaded loaded = LoadItem("TXT    NOTES");
  EXPECT_EQ(loaded.nResult, 1);
  EXPECT_EQ(loaded.text, "hello\r\n");
}

// The list comes from outside: names that would reach another directory
// are refused before anything is opened.
TEST(LoadItemFile, RefusesNamesThatLeaveTheDirectory) {
  const struct {
    const char* entry;
    const char* message;
  } cases[] = {
      {"       .", "Cannot open file .."},
      {"       ../x", "Cannot open file ../x."},
      {"/X     etc", "Cannot open file etc./X"},
      {"TXT    a\\b", "Cannot open file a\\b.TXT"},
  };
  // The names are built by the column rule: seven blanks and then "." give base "." and an empty
  // extension, so the name is "..". In "/X     etc" the slash comes in through the extension and
  // gives "etc./X".
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("x.", "0\r\nsecret\r\n");
    Loaded loaded = LoadItem(c.entry, "old text");
    EXPECT_EQ(loaded.nResult, 0) << c.entry;
    ASSERT_EQ(loaded.boxes.size(), 1u) << c.entry;
    EXPECT_EQ(loaded.boxes[0].text, c.message);
    EXPECT_EQ(loaded.text, "old text");
  }
}

TEST(LoadItemFile, SaysWhenTheFileIsMissing) {
  TempDir dir;
  Loaded loaded = LoadItem("TXT    NOTES", "old text");
  EXPECT_EQ(loaded.nResult, 0);
  ASSERT_EQ(loaded.boxes.size(), 1u);
  EXPECT_EQ(loaded.boxes[0].text, "Cannot open file NOTES.TXT");
  EXPECT_EQ(loaded.text, "old text");
}

// A long file name never overruns the 65-character message.
TEST(ShowFileMessage, CutsTheMessageAtSixtyFiveCharacters) {
  strcpy(szAppName, "Farl");
  std::string name(200, 'N');
  auto boxes = CallInMessageLoop([&](HWND hwnd) {
    ShowFileMessage(hwnd, "Cannot open file %s", name.c_str());
  });
  ASSERT_EQ(boxes.size(), 1u);
  // The fixed part is 17 characters long, so 48 of the 200 letters remain.
  EXPECT_EQ(boxes[0].text, ("Cannot open file " + name).substr(0, 65));
}

}  // namespace
}  // namespace zovtest
