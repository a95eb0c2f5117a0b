// The .res reader and the resource registry, on the compiled test script
// and on damaged copies of small files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "res/res_file.h"
#include "res/resources.h"
#include "wpl/linked_resources.h"

namespace {

using wpl::res::ParseResFile;
using wpl::res::ResEntry;
using Bytes = std::vector<uint8_t>;

// Parses .res data and looks resources up in the registry, using both the linked test script and
// small files built byte by byte. AppendEntry lays out one entry from the little-endian writers,
// Marker makes the empty entry that a file has to start with, and the damage cases then overwrite
// single fields by their offset. The registry tests install the linked data themselves before
// calling Find, since that state is shared and one test leaves it empty. Parsed entries point into
// the bytes they were read from, which the truncation test uses to work out where each one ends.
std::span<const uint8_t> Compiled() {
  wpl::ResourceBlob blob = wpl::res::LinkedResources();
  return {blob.data, blob.size};
}

// Appends the low byte first, whatever the byte order of the host: 0x1234 is stored as 34 12.
void PutWord(Bytes& b, WORD w) {
  b.push_back(static_cast<uint8_t>(w));
  b.push_back(static_cast<uint8_t>(w >> 8));
}

void PutDword(Bytes& b, DWORD d) {
  PutWord(b, static_cast<WORD>(d));
  PutWord(b, static_cast<WORD>(d >> 16));
}

// Overwrites four bytes in place, so `at + 4` must not exceed the size of `b`.
void PokeDword(Bytes& b, size_t at, DWORD d) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(d >> (8 * i));
}

// Appends an entry of type `type` named by string (or ordinal 1 when the
// name is empty) and returns where it starts.
size_t AppendEntry(Bytes& b, WORD type, const std::u16string& name,
                   const Bytes& data) {
  size_t start = b.size();
  // Built apart from `b` because its length has to be known before it is written: the entry starts
  // with the data size and the header size.
  Bytes header;
  PutWord(header, 0xFFFF);
  PutWord(header, type);
  // The word 0xFFFF announces an ordinal; without it the field is a zero-terminated UTF-16 string.
  if (name.empty()) {
    PutWord(header, 0xFFFF);
    PutWord(header, 1);
  } else {
    for (char16_t c : name) PutWord(header, c);
    PutWord(header, 0);
  }
  while ((header.size() + 8) % 4 != 0) header.push_back(0);
  // The fixed fields that close the header, all left zero.
  for (int i = 0; i < 16; ++i) header.push_back(0);
  // The size counts the data without its padding; three bytes are stored as 3 although they take
  // up four.
  PutDword(b, static_cast<DWORD>(data.size()));
  // The header size includes the two size fields themselves, hence the 8. For the name NAME, type
  // and name take 14 bytes, padding makes 16 and the fixed fields 32, so 40 is stored.
  PutDword(b, static_cast<DWORD>(header.size() + 8));
  b.insert(b.end(), header.begin(), header.end());
  b.insert(b.end(), data.begin(), data.end());
  while (b.size() % 4 != 0) b.push_back(0);
  // Since each entry is padded to four bytes, the next one starts aligned. Callers add 0 to this
  // offset for the data size and 4 for the header size.
  return start;
}

// The 32-byte empty entry: two sizes, an ordinal type, an ordinal name and 16 zero bytes. The
// name's ordinal sits at offset 14, after the sizes (8), the type (4) and the 0xFFFF word (2).
Bytes Marker() {
  Bytes b;
  AppendEntry(b, 0, u"", {});
  // The marker's name is ordinal 0, not 1.
  b[14] = 0;
  return b;
}

// The expected sets have no entry of type 0, so the reader must skip the leading marker and not
// report it.
TEST(ResFile, ReadsTheCompiledScript) {
  std::vector<ResEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseResFile(Compiled(), &entries, &error)) << error;

  std::set<std::pair<WORD, std::u16string>> named;
  std::set<std::pair<WORD, WORD>> numbered;
  for (const ResEntry& e : entries) {
    // The sets below are keyed by the type's ordinal, so a type given as a string would make them
    // meaningless.
    ASSERT_TRUE(e.type.fOrdinal);
    if (e.name.fOrdinal) {
      numbered.insert({e.type.ordinal, e.name.ordinal});
    } else {
      named.insert({e.type.ordinal, e.name.text});
    }
  }
  // The compiler upper-cases names.
  EXPECT_EQ(named, (std::set<std::pair<WORD, std::u16string>>{
                       {RT_MENU, u"TESTMENU"},
                       {RT_DIALOG, u"TESTDIALOG"},
                       {RT_GROUP_ICON, u"PAIR"},
                       {RT_GROUP_ICON, u"ALPHA"}}));
  EXPECT_EQ(numbered,
            (std::set<std::pair<WORD, WORD>>{
                {RT_MENU, 7}, {RT_ICON, 1}, {RT_ICON, 2}, {RT_ICON, 3}}));
}

TEST(ResFile, EntryDataIsExactlyTheResource) {
  ASSERT_TRUE(wpl::res::SetProgramResources(wpl::res::LinkedResources()));
  auto data = wpl::res::Find(RT_MENU, MAKEINTRESOURCE(7));
  ASSERT_TRUE(data);
  // The menu built by hand: four words, five characters and a terminator, 20 bytes in all.
  // Comparing whole vectors shows that Find returns neither the entry's header nor bytes of its
  // neighbours.
  Bytes expected;
  PutWord(expected, 0);       // version
  PutWord(expected, 0);       // header size
  PutWord(expected, MF_END);  // the only item
  PutWord(expected, 70);
  for (char16_t c : std::u16string(u"Seven")) PutWord(expected, c);
  PutWord(expected, 0);
  EXPECT_EQ(Bytes(data->begin(), data->end()), expected);
}

// A name can be a string, a small number in place of a pointer, or "#" followed by decimal digits.
// The number 70007 must be refused and not cut to 16 bits, which would make it 4471.
TEST(Resources, FindsByNameIgnoringCaseAndByOrdinal) {
  ASSERT_TRUE(wpl::res::SetProgramResources(wpl::res::LinkedResources()));
  struct Case {
    WORD type;
    LPCSTR name;
    bool found;
  } cases[] = {
      {RT_MENU, "TestMenu", true},
      {RT_MENU, "testmenu", true},
      {RT_MENU, "TESTMENU", true},
      {RT_MENU, "TestMen", false},
      {RT_MENU, "TestMenus", false},
      {RT_DIALOG, "TestMenu", false},  // another type
      {RT_MENU, "#7", true},
      {RT_MENU, MAKEINTRESOURCE(7), true},
      {RT_MENU, MAKEINTRESOURCE(8), false},
      {RT_MENU, "#", false},
      {RT_MENU, "#7x", false},
      {RT_MENU, "#70007", false},  // past 16 bits
      {RT_DIALOG, "testdialog", true},
      {RT_GROUP_ICON, "pair", true},
      {RT_MENU, nullptr, false},
  };
  for (const Case& c : cases) {
    // Values up to 0xFFFF are numbers and not addresses, so they must not be read as strings when
    // the label is made. The null name counts as ordinal 0 here.
    bool isOrdinal = reinterpret_cast<uintptr_t>(c.name) <= 0xFFFF;
    std::string label =
        isOrdinal
            ? "ordinal " + std::to_string(reinterpret_cast<uintptr_t>(c.name))
            : c.name;
    EXPECT_EQ(wpl::res::Find(c.type, c.name).has_value(), c.found) << label;
  }
}

// A failed load does not fall back on the earlier resources: the lookup that worked before finds
// nothing, and the generation changes so that holders of old data can notice.
TEST(Resources, RefusedDataLeavesNoResources) {
  ASSERT_TRUE(wpl::res::SetProgramResources(wpl::res::LinkedResources()));
  unsigned before = wpl::res::Generation();
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // SetProgramResources returns only a bool, so its reason is read from stderr.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(wpl::res::SetProgramResources({junk, sizeof junk}));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("not a .res file"), std::string::npos) << said;
  EXPECT_FALSE(wpl::res::Find(RT_MENU, "TestMenu"));
  EXPECT_NE(wpl::res::Generation(), before);
}

// Every cut of the real file is refused, except where an entry ends (or in
// the padding after it).
TEST(ResFile, TruncatedCopiesAreRefusedUnlessCutBetweenEntries) {
  std::span<const uint8_t> file = Compiled();
  std::vector<ResEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseResFile(file, &entries, &error));
  std::set<size_t> ends;
  for (const ResEntry& e : entries) {
    // The entry's data points into `file`, so subtracting the file's start gives an offset. Data
    // ending at 45 allows cuts at 45, 46, 47 and 48; data ending at 48 allows only that one.
    size_t end =
        static_cast<size_t>(e.data.data() - file.data()) + e.data.size();
    // The padding after an entry may be cut anywhere.
    for (size_t pad = end; pad <= (end + 3) / 4 * 4; ++pad) ends.insert(pad);
  }
  // Such a file is valid and simply has no entries.
  ends.insert(32);  // the marker alone
  for (size_t len = 0; len < file.size(); ++len) {
    // A copy of exactly `len` bytes, so the parser sees a file that really ends there.
    Bytes cut(file.begin(), file.begin() + static_cast<long>(len));
    std::vector<ResEntry> got;
    bool ok = ParseResFile(cut, &got, &error);
    // Checked in both directions: a cut inside an entry must fail, and a cut at a listed end must
    // succeed.
    EXPECT_EQ(ok, ends.count(len) != 0) << "cut at " << len << ": " << error;
  }
}

// Each case damages one intact file, the marker followed by a single entry at offset 32. Its true
// header size is 40, so 16 is too small and 34 is not a multiple of four. 0xFFFFFFFC is a multiple
// of four and so gets as far as the bounds check, where adding to it in 32 bits could wrap round.
// The last case loses only the one padding byte after three bytes of data, which is accepted.
TEST(ResFile, DamagedHeadersAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(Bytes&, size_t)> damage;  // gets the entry's offset
    const char* reason;                          // "" when accepted
  } cases[] = {
      {"intact", [](Bytes&, size_t) {}, ""},
      {"no marker",
       [](Bytes& b, size_t) { b.erase(b.begin(), b.begin() + 32); },
       "does not start with the empty entry"},
      {"marker with data", [](Bytes& b, size_t) { PokeDword(b, 0, 4); },
       "does not start with the empty entry"},
      {"empty", [](Bytes& b, size_t) { b.clear(); }, "not a .res file"},
      {"header too small",
       [](Bytes& b, size_t at) { PokeDword(b, at + 4, 16); },
       "bad header size 16"},
      {"header size not aligned",
       [](Bytes& b, size_t at) { PokeDword(b, at + 4, 34); },
       "bad header size 34"},
      {"header past the end",
       [](Bytes& b, size_t at) { PokeDword(b, at + 4, 0x1000); },
       "header runs past the end"},
      {"data past the end",
       [](Bytes& b, size_t at) { PokeDword(b, at, 0x1000); },
       "runs past the end"},
      {"data size at the limit",
       [](Bytes& b, size_t at) { PokeDword(b, at, 0xFFFFFFFF); },
       "runs past the end"},
      {"header size at the limit",
       [](Bytes& b, size_t at) { PokeDword(b, at + 4, 0xFFFFFFFC); },
       "header runs past the end"},
      {"name without its end",
       [](Bytes& b, size_t at) {
         // The name fills the header: overwrite its terminator and the
         // fixed fields after it.
         for (size_t i = at + 12; i < at + 48; ++i) b[i] = 'A';
       },
       "has no end"},
      {"bytes after the last entry",
       [](Bytes& b, size_t) {
         // Three bytes are too few for even the two size fields that start an entry.
         b.insert(b.end(), {1, 2, 3});
       },
       "truncated header"},
      {"last entry without its padding", [](Bytes& b, size_t) { b.pop_back(); },
       ""},
  };
  for (const Case& c : cases) {
    Bytes file = Marker();
    size_t at = AppendEntry(file, RT_MENU, u"NAME", {1, 2, 3});
    c.damage(file, at);
    std::vector<ResEntry> entries;
    std::string error;
    bool ok = ParseResFile(file, &entries, &error);
    if (*c.reason == '\0') {
      EXPECT_TRUE(ok) << c.what << ": " << error;
      // Stops here on a wrong count, because the next line reads the first entry.
      ASSERT_EQ(entries.size(), 1u) << c.what;
      EXPECT_EQ(entries[0].name.text, u"NAME");
    } else {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_NE(error.find(c.reason), std::string::npos)
          << c.what << ": " << error;
    }
  }
}

}  // namespace
