// MENU templates: the compiled test menu read into a tree, and damaged or
// hostile templates refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resources.h"
#include "user/menus/menu_template.h"
#include "wpl/linked_resources.h"

namespace {

using wpl::menu::ParseMenuTemplate;
using wpl::menu::TemplateItem;
using Bytes = std::vector<uint8_t>;

// Checks the reader of binary MENU templates from both sides: the compiled test menu must come out
// as the expected tree, while truncated and malformed data must be refused with a reason. The tree
// is flattened into a list of these records, with the depth standing in for the nesting, so that
// one comparison covers it and a failure prints readably. Malformed templates are assembled word
// by word with PutWord and PutItem, starting from a valid header so that each case departs from
// the format in one chosen place.
struct Flat {
  int depth;
  WORD flags;
  WORD id;
  std::string text;
  bool operator==(const Flat&) const = default;
};

// Visits a parent before its children, so list order together with depth pins down the shape of
// the tree.
void Flatten(const std::vector<TemplateItem>& items, int depth,
             std::vector<Flat>* out) {
  for (const TemplateItem& item : items) {
    out->push_back({depth, item.flags, item.id, item.text});
    Flatten(item.children, depth + 1, out);
  }
}

std::ostream& operator<<(std::ostream& os, const Flat& f) {
  return os << f.depth << " " << f.flags << " " << f.id << " '" << f.text
            << "'";
}

// EXPECT is used because ASSERT cannot leave a function that returns a value; a missing resource
// gives empty data, which the parser then has to deal with.
Bytes TestMenu() {
  EXPECT_TRUE(wpl::res::SetProgramResources(wpl::res::LinkedResources()));
  auto data = wpl::res::Find(RT_MENU, "TestMenu");
  EXPECT_TRUE(data);
  return data ? Bytes(data->begin(), data->end()) : Bytes{};
}

// Words are stored low byte first: 0xBEEF becomes EF BE.
void PutWord(Bytes& b, WORD w) {
  b.push_back(static_cast<uint8_t>(w));
  b.push_back(static_cast<uint8_t>(w >> 8));
}

// A popup has no id word; its children follow its text directly. Each character takes a whole word
// and a zero word ends the text, so a plain item "x" is 2 + 2 + 4 = 8 bytes.
void PutItem(Bytes& b, WORD flags, WORD id, const char* text) {
  PutWord(b, flags);
  if (!(flags & MF_POPUP)) PutWord(b, id);
  for (const char* p = text; *p != '\0'; ++p) PutWord(b, *p);
  PutWord(b, 0);
}

// MF_END does not appear in the expected flags, although it marks the last item of each level in
// the template: the parser uses it up. Popups report id 0.
TEST(MenuTemplate, ReadsTheCompiledMenu) {
  std::vector<TemplateItem> items;
  std::string error;
  ASSERT_TRUE(ParseMenuTemplate(TestMenu(), &items, &error)) << error;
  std::vector<Flat> flat;
  Flatten(items, 0, &flat);
  const std::vector<Flat> expected = {
      {0, MF_POPUP, 0, "&File"},
      {1, MF_CHECKED, 10, "&Open\tCtrl+O"},
      {1, MF_GRAYED, 11, "&Gray"},
      {1, MF_DISABLED, 12, "&Inactive"},
      {1, MF_SEPARATOR, 0, ""},
      {1, MF_POPUP, 0, "&More"},
      {2, 0, 13, "&Deep"},
      {1, 0, 14, "E&xit"},
      {0, MF_POPUP, 0, "&Edit"},
      {1, 0, 20, "&Undo"},
      {1, MF_MENUBREAK, 21, "Fish && &Chips"},
      {0, 0, 30, "&Help"},
  };
  EXPECT_EQ(flat, expected);
}

TEST(MenuTemplate, EveryCutIsRefused) {
  Bytes data = TestMenu();
  for (size_t len = 0; len < data.size(); ++len) {
    if (len == 4) continue;  // the header alone: an empty menu
    std::vector<TemplateItem> items;
    std::string error;
    EXPECT_FALSE(ParseMenuTemplate({data.data(), len}, &items, &error))
        << "cut at " << len;
    // The string is new for each length, so the reason must come from this very cut.
    EXPECT_FALSE(error.empty());
  }
}

TEST(MenuTemplate, OddTemplates) {
  struct Case {
    const char* what;
    Bytes data;
    const char* reason;  // "" when accepted
    size_t items;
  };
  Bytes headerOnly;
  PutWord(headerOnly, 0);
  PutWord(headerOnly, 0);

  Bytes extended;
  PutWord(extended, 1);
  PutWord(extended, 4);
  PutItem(extended, MF_END, 1, "x");

  Bytes longHeader;  // a header size skips bytes before the items
  PutWord(longHeader, 0);
  PutWord(longHeader, 2);
  PutWord(longHeader, 0xBEEF);
  PutItem(longHeader, MF_END, 1, "x");

  Bytes noEnd = headerOnly;  // the last item lacks MF_END
  PutItem(noEnd, 0, 1, "x");

  Bytes noText = headerOnly;
  PutWord(noText, MF_END);
  PutWord(noText, 1);
  PutWord(noText, 'x');

  // Builds a chain where each popup is the last item of its level, so the leaf's MF_END finishes
  // all levels at once. The leaf adds a level of its own, which is why kMaxTemplateDepth - 1
  // popups are accepted and one more is not.
  auto nested = [&](int depth) {
    Bytes b = headerOnly;
    for (int i = 0; i < depth; ++i) PutItem(b, MF_POPUP | MF_END, 0, "p");
    PutItem(b, MF_END, 1, "leaf");
    return b;
  };

  // The item count covers the top level alone, so the deepest accepted chain still counts 1. In
  // the long header case the extra word must be skipped, or 0xBEEF would be read as the flags of
  // an item.
  const Case cases[] = {
      {"header only", headerOnly, "", 0},
      {"extended", extended, "version 1", 0},
      {"long header", longHeader, "", 1},
      {"no end", noEnd, "runs past the end", 0},
      {"text without end", noText, "has no end", 0},
      {"deepest allowed", nested(wpl::menu::kMaxTemplateDepth - 1), "", 1},
      {"too deep", nested(wpl::menu::kMaxTemplateDepth), "deep", 0},
      {"hostile depth", nested(100000), "deep", 0},
  };
  for (const Case& c : cases) {
    std::vector<TemplateItem> items;
    std::string error;
    bool ok = ParseMenuTemplate(c.data, &items, &error);
    if (*c.reason == '\0') {
      EXPECT_TRUE(ok) << c.what << ": " << error;
      EXPECT_EQ(items.size(), c.items) << c.what;
    } else {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_NE(error.find(c.reason), std::string::npos)
          << c.what << ": " << error;
    }
  }
}

}  // namespace
