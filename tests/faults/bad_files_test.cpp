// Bad list and item files through the real program: any bytes at all,
// lines longer than a screen, names that would leave the folder, files that
// are directories or FIFOs, and an item that goes away while it is viewed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/globals.h"
#include "fault_fixture.h"
#include "list/entrylist.h"
#include "viewer/itemfile.h"
#include "viewer/viewwnd.h"

namespace zovtest {
namespace {

using namespace std::string_literals;

std::string RandomBytes(size_t n, unsigned seed, int chLow = 0) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(chLow, 255);
  std::string s;
  for (size_t i = 0; i < n; i++) s += char(byte(rng));
  return s;
}

// Closes every message box with Enter, up to nMax of them, and returns
// them in the order they came.
std::vector<Box> AnswerBoxes(Driver& d, int nMax = 200) {
  std::vector<Box> boxes;
  while (auto box = TopMessageBox(d)) {
    boxes.push_back(*box);
    d.Key(VK_RETURN, '\r');
    if ((int)boxes.size() == nMax) break;
  }
  return boxes;
}

void ExpectOpenFailure(const Box& box, const std::string& name) {
  EXPECT_EQ(box.text, "Cannot open file " + name);
  EXPECT_EQ(box.caption, "Farl");
  EXPECT_EQ(box.icon, "#32515");
}

// Whatever the list holds, each entry is one of its lines, in order, and
// the program runs on through viewing every one of them.
TEST(BadFiles, ListFilesOfAnyBytesGiveEntriesFromTheirLines) {
  const struct {
    const char* pszName;
    std::string bytes;
  } aCases[] = {
      {"random bytes", RandomBytes(20000, 7)},
      {"8-bit text",
       "TXT    CAF\xC9  Caf\xE9 cr\xE8me\r\n"
       "TXT    \xFF\xFE\xFD\xFC\r\n\x80\x81\x82\r\n"},
      {"NULs", "TXT    A\0junk\r\n\0\0\0\r\nTXT    B\r\n"s},
      {"lines of 10,000 characters", "TXT    LONG1 " + std::string(10000, 'a') +
                                         "\r\nTXT    LONG2 " +
                                         std::string(10000, 'b') + "\r\n"},
      {"one line of 23,999 bytes", "TXT    ONE " + std::string(23988, 'c')},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    ProgramRun run(c.bytes);
    run.Start([&](Driver& d) {
      EXPECT_FALSE(TopMessageBox(d));
      ASSERT_TRUE(IsWindowVisible(MainWindow(d)));
      ASSERT_GE(nEntries, 1);
      ASSERT_LE(nEntries, MAX_ENTRIES);
      size_t pos = 0;
      for (int i = 0; i < nEntries; i++) {
        std::string entry = apszEntries[i];
        EXPECT_EQ(entry.find('\r'), std::string::npos) << "entry " << i;
        size_t found = c.bytes.find(entry, pos);
        ASSERT_NE(found, std::string::npos) << "entry " << i;
        pos = found + entry.size();
      }
      ChooseMenu(d, 'O', 'S');
      View(d);
      for (const Box& box : AnswerBoxes(d))
        EXPECT_EQ(box.text.rfind("Cannot open file ", 0), 0u) << box.text;
      EXPECT_TRUE(Viewers(d).empty());
      EXPECT_EQ(nViewWindows, 0);
    });
  }
}

// Item files of any content are shown as far as an edit control holds text.
TEST(BadFiles, ItemFilesOfAnyBytesAreShown) {
  std::string random = RandomBytes(20000, 11, 1);
  std::string longLines;
  for (char ch : {'x', 'y'}) longLines += std::string(10000, ch) + "\r\n";
  const struct {
    const char* pszName;
    std::string entry, file, bytes, text;
    short nScroll;
  } aCases[] = {
      {"random bytes", "TXT    RANDOM", "RANDOM.TXT", random,
       random.substr(random.find('\n') + 1), 0},
      {"8-bit text and name", "TXT    CAF\xC9", "CAF\xC9.TXT",
       "3\r\nCaf\xE9 cr\xE8me br\xFBl\xE9"
       "e\r\n\x80\x9F\xA0\xFF\r\n",
       "Caf\xE9 cr\xE8me br\xFBl\xE9"
       "e\r\n\x80\x9F\xA0\xFF\r\n",
       3},
      {"NULs", "TXT    NULS", "NULS.TXT", "0\r\nbefore\0after\r\n"s, "before",
       0},
      {"lines of 10,000 characters", "TXT    LONG", "LONG.TXT",
       "2\r\n" + longLines, longLines, 2},
      {"one line of 23,999 digits", "TXT    DIGITS", "DIGITS.TXT",
       std::string(23994, '0') + "12345", "", 12345},
      {"a count past 16 bits", "TXT    WRAP", "WRAP.TXT", "65547\r\nshort\r\n",
       "short\r\n", 11},
      {"empty", "TXT    EMPTY", "EMPTY.TXT", "", "", 0},
  };
  std::string list;
  for (const auto& c : aCases) list += c.entry + "\r\n";
  ProgramRun run(list);
  for (const auto& c : aCases) run.dir.Write(c.file, c.bytes);
  run.Start([&](Driver& d) {
    ChooseMenu(d, 'O', 'S');
    View(d);
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    HWND hView = views[0];
    HWND hEdit = d.FindChild(hView, "edit", nullptr);
    for (const auto& c : aCases) {
      SCOPED_TRACE(c.pszName);
      auto box = TopMessageBox(d);
      ASSERT_FALSE(box) << box->text;
      EXPECT_EQ(TextOf(hView), "Farl - Viewing " + c.entry.substr(0, 15));
      EXPECT_TRUE(TextOf(hEdit) == c.text) << "the text differs";
      EXPECT_EQ(nScrollLines, c.nScroll);
      InvalidateRect(hView, NULL, TRUE);
      d.Settle();
      ChooseMenu(d, 'I', 'N');
    }
    EXPECT_FALSE(IsWindow(hView));
  });
}

TEST(BadFiles, AListFileThatIsADirectoryOrAFifoIsRefusedAtOnce) {
  for (bool fFifo : {false, true}) {
    SCOPED_TRACE(fFifo ? "FIFO" : "directory");
    ProgramRun run;
    std::string path = run.dir.Path() + "/CONTACT.LST";
    ASSERT_EQ(fFifo ? mkfifo(path.c_str(), 0644) : mkdir(path.c_str(), 0755),
              0);
    run.Start([&](Driver& d) {
      auto boxes = AnswerBoxes(d);
      ASSERT_EQ(boxes.size(), 1u);
      ExpectOpenFailure(boxes[0], "CONTACT.LST");
      EXPECT_EQ(nEntries, 0);
      EXPECT_TRUE(IsWindowVisible(MainWindow(d)));
    });
  }
}

TEST(BadFiles, ItemFilesThatAreDirectoriesOrFifosAreSkipped) {
  ProgramRun run(ListOf(12));
  ASSERT_EQ(mkdir((run.dir.Path() + "/ITEM00.TXT").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((run.dir.Path() + "/ITEM02.TXT").c_str(), 0644), 0);
  run.dir.Write("ITEM11.TXT", "0\r\neleven\r\n");
  run.Start([&](Driver& d) {
    View(d);
    auto boxes = AnswerBoxes(d);
    ASSERT_EQ(boxes.size(), 2u);
    ExpectOpenFailure(boxes[0], "ITEM00.TXT");
    ExpectOpenFailure(boxes[1], "ITEM02.TXT");
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(TextOf(d.FindChild(views[0], "edit", nullptr)), "eleven\r\n");
  });
}

// The list comes from outside the program: an entry must not reach a
// file in another folder, however the name is made up.
TEST(BadFiles, NamesThatWouldLeaveTheFolderAreRefused) {
  const struct {
    std::string entry, name;
  } aCases[] = {
      {"TXT    ../SECRE", "../SECRE.TXT"},
      {"TXT    ..\\SECRE", "..\\SECRE.TXT"},
      {"TXT    /tmp/SEC", "/tmp/SEC.TXT"},
      {"../    SECRE", "SECRE.../"},
      // Names of the folder itself and of the one above it.
      {"", "."},
      {".", ".."},
  };
  ProgramRun run;
  std::string list;
  for (const auto& c : aCases) list += c.entry + "\r\n";
  // The program's folder is a subfolder; the file the names aim at is in
  // the folder above it.
  std::string folder = run.dir.Path() + "/list";
  std::filesystem::create_directory(folder);
  std::filesystem::current_path(folder);
  run.dir.Write("list/CONTACT.LST", list);
  run.dir.Write("SECRE.TXT", "0\r\nsecret\r\n");
  run.Start([&](Driver& d) {
    ChooseMenu(d, 'O', 'S');
    View(d);
    auto boxes = AnswerBoxes(d);
    ASSERT_EQ(boxes.size(), std::size(aCases));
    for (size_t i = 0; i < std::size(aCases); i++)
      ExpectOpenFailure(boxes[i], aCases[i].name);
    EXPECT_TRUE(Viewers(d).empty());
  });
  std::filesystem::current_path(run.dir.Path());
}

// Items change under a viewer: one removed, one replaced by a directory.
TEST(BadFiles, ItemsThatGoAwayWhileAViewerIsOpenAreSkipped) {
  ProgramRun run(ListOf(12));
  for (int i : {0, 2, 11}) {
    char szName[16];
    snprintf(szName, sizeof szName, "ITEM%02d.TXT", i);
    run.dir.Write(szName, "0\r\nitem " + std::to_string(i) + "\r\n");
  }
  run.Start([&](Driver& d) {
    View(d);
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    HWND hView = views[0];
    HWND hEdit = d.FindChild(hView, "edit", nullptr);
    ASSERT_EQ(TextOf(hEdit), "item 0\r\n");
    ASSERT_EQ(unlink("ITEM02.TXT"), 0);
    ASSERT_EQ(unlink("ITEM11.TXT"), 0);
    ASSERT_EQ(mkdir("ITEM11.TXT", 0755), 0);
    ChooseMenu(d, 'I', 'N');
    auto box = TopMessageBox(d);
    ASSERT_TRUE(box);
    ExpectOpenFailure(*box, "ITEM02.TXT");
    // The viewer keeps what it showed while the user reads the message.
    EXPECT_EQ(TextOf(hEdit), "item 0\r\n");
    d.Key(VK_RETURN, '\r');
    box = TopMessageBox(d);
    ASSERT_TRUE(box);
    ExpectOpenFailure(*box, "ITEM11.TXT");
    d.Key(VK_RETURN, '\r');
    // Nothing marked is left: the viewer closes.
    EXPECT_FALSE(IsWindow(hView));
    EXPECT_EQ(nViewWindows, 0);
    for (int i : {0, 2, 11}) EXPECT_EQ(afSelected[i], 0) << i;
  });
}

}  // namespace
}  // namespace zovtest
