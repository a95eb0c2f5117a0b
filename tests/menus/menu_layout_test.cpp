// Menu item labels (mnemonics, key names) and the layout of bars and
// popups, with an 8 x 16 font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user/menus/menu_label.h"
#include "user/menus/menu_layout.h"

namespace {

using namespace wpl::menu;

// Checks menu arithmetic without a desktop: labels are split into text, underline and key name,
// and bars, popups and popup positions come out as plain rectangles. The label tests call
// ParseLabel directly; the layout tests build a Menu from the Text and Separator helpers, lay it
// out with this fixed font, and compare the results with coordinates worked out by hand. With
// cells 8 pixels wide and 16 high, each expected number can be recomputed from the length of a
// label, so a change to any margin or gap shows up here as a shifted rectangle.
constexpr MenuMetrics kFont{8, 16, 12};

Menu MakeMenu(std::initializer_list<MenuItem> items) {
  Menu m;
  m.items = items;
  return m;
}

// The id is the same for all items because the layout tests compare rectangles and never look at
// ids.
MenuItem Text(const char* text, WORD flags = 0) {
  MenuItem item;
  item.text = text;
  item.flags = flags;
  item.id = 1;
  return item;
}

MenuItem Separator() {
  MenuItem item;
  item.flags = MF_SEPARATOR;
  return item;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right &&
         a.bottom == b.bottom;
}

// Puts the actual rectangle into the failure message, since SameRect yields just true or false.
std::string Show(const RECT& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + "}";
}

// The underline is an index into the finished text, not into the item string: in "Fish && &Chips"
// the doubled ampersand shrinks to one, so the C lands at 7. It is -1 when nothing is marked, and
// a lone ampersand at the end is dropped.
TEST(MenuLabel, MarksKeysAndAmpersands) {
  struct Case {
    const char* item;
    const char* text;
    int underline;
    const char* keys;
  } cases[] = {
      {"&File", "File", 0, ""},
      {"E&xit", "Exit", 1, ""},
      {"Fish && &Chips", "Fish & Chips", 7, ""},
      {"&&", "&", -1, ""},
      {"Plain", "Plain", -1, ""},
      {"&Open\tCtrl+O", "Open", 0, "Ctrl+O"},
      {"Trailing&", "Trailing", -1, ""},
      {"&A&B", "AB", 0, ""},  // the first mark counts
      {"", "", -1, ""},
  };
  for (const Case& c : cases) {
    Label label = ParseLabel(c.item);
    EXPECT_EQ(label.text, c.text) << c.item;
    EXPECT_EQ(label.underline, c.underline) << c.item;
    EXPECT_EQ(label.keys, c.keys) << c.item;
  }
}

// An item without a mark must not match even the character 0, and the ampersand that "&&" leaves
// in the text is no mnemonic. The 0xE9 and 0xC9 pair shows that case folding has to reach beyond
// ASCII.
TEST(MenuLabel, MnemonicsIgnoreCase) {
  struct Case {
    const char* item;
    BYTE ch;
    bool match;
  } cases[] = {
      {"&File", 'f', true},           {"&File", 'F', true},
      {"&File", 'i', false},          {"E&xit", 'X', true},
      {"Plain", 'P', false},          {"Plain", 0, false},
      {"&\xE9t\xE9", 0xC9, true},  // e acute against E acute
      {"Fish && &Chips", '&', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MnemonicMatches(ParseLabel(c.item), c.ch), c.match)
        << c.item << " / " << static_cast<int>(c.ch);
  }
}

// An item is its text plus 16 pixels wide, so "&File" takes 4 * 8 + 16 = 48. Three of them fill
// 144 exactly and still fit; at 143 the third wraps. An item wider than the bar stays at the left
// of its row instead of wrapping again.
TEST(MenuLayout, BarWrapsWhereItemsDoNotFit) {
  const Menu bar = MakeMenu({Text("&File"), Text("&Edit"), Text("&Help")});
  struct Case {
    int cxBar;
    std::vector<RECT> items;
    int height;
  } cases[] = {
      // One row of 18 pixels and the line below it.
      {200, {{0, 0, 48, 18}, {48, 0, 96, 18}, {96, 0, 144, 18}}, 19},
      {144, {{0, 0, 48, 18}, {48, 0, 96, 18}, {96, 0, 144, 18}}, 19},
      {143, {{0, 0, 48, 18}, {48, 0, 96, 18}, {0, 18, 48, 36}}, 37},
      // Too narrow for any two: every item on a row of its own.
      {10, {{0, 0, 48, 18}, {0, 18, 48, 36}, {0, 36, 48, 54}}, 55},
  };
  for (const Case& c : cases) {
    BarLayout layout = LayoutBar(bar, c.cxBar, kFont);
    ASSERT_EQ(layout.rcItems.size(), c.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_TRUE(SameRect(layout.rcItems[i], c.items[i]))
          << "width " << c.cxBar << " item " << i << " "
          << Show(layout.rcItems[i]);
    }
    EXPECT_EQ(layout.height, c.height) << "width " << c.cxBar;
  }

  // MF_MENUBREAK starts a new row however much room is left: "B" is 8 + 16 = 24 wide and sits at y
  // 18. A bar without items keeps the height of one row and its line, 18 + 1 = 19.
  const Menu broken = MakeMenu({Text("A"), Text("B", MF_MENUBREAK)});
  BarLayout layout = LayoutBar(broken, 500, kFont);
  EXPECT_TRUE(SameRect(layout.rcItems[1], {0, 18, 24, 36}));
  EXPECT_EQ(LayoutBar(Menu{}, 500, kFont).height, 19);
}

// The widths add up to 16 + 32 + 16 + 48 + 8 = 120, which the frame shifts to 1..121. The key
// names start at 1 + 16 + 32 + 16 = 65. Text rows are 18 high and the separator 8, so the height
// is 3 * 18 + 8 + 2 = 64.
TEST(MenuLayout, PopupLinesUpTextAndKeys) {
  const Menu popup = MakeMenu(
      {Text("&Open\tCtrl+O"), Separator(), Text("&Gray"), Text("E&xit")});
  PopupLayout layout = LayoutPopup(popup, kFont);
  // Check column 16, text 32, gap 16, keys 48, right margin 8, frame 1.
  const std::vector<RECT> items = {
      {1, 1, 121, 19}, {1, 19, 121, 27}, {1, 27, 121, 45}, {1, 45, 121, 63}};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_TRUE(SameRect(layout.rcItems[i], items[i]))
        << i << " " << Show(layout.rcItems[i]);
  }
  EXPECT_EQ(layout.xKeys[0], 65);
  EXPECT_EQ(layout.size.cx, 122);
  EXPECT_EQ(layout.size.cy, 64);
  EXPECT_TRUE(layout.xColumnLines.empty());

  // Hit testing counts a separator as an item, so callers have to refuse it themselves. Right and
  // bottom edges are exclusive: x 120 is still inside, 121 already belongs to the frame.
  EXPECT_EQ(ItemAt(layout.rcItems, {5, 20}), 1);
  EXPECT_EQ(ItemAt(layout.rcItems, {120, 62}), 3);
  EXPECT_EQ(ItemAt(layout.rcItems, {121, 10}), -1);
  EXPECT_EQ(ItemAt(layout.rcItems, {0, 10}), -1);  // the frame
}

// Without key names there is no gap or key column. MF_MENUBARBREAK spends one pixel on a line at x
// 33, so its column starts at 34; MF_MENUBREAK starts the next one directly at 74. "C" is as wide
// as "BB" because items share the width of their column.
TEST(MenuLayout, PopupColumns) {
  const Menu popup = MakeMenu({Text("A"), Text("BB", MF_MENUBARBREAK),
                               Text("C"), Text("D", MF_MENUBREAK)});
  PopupLayout layout = LayoutPopup(popup, kFont);
  // Columns of 16 + 8 + 8 = 32, 16 + 16 + 8 = 40 after a line, and 32.
  EXPECT_TRUE(SameRect(layout.rcItems[0], {1, 1, 33, 19}));
  EXPECT_EQ(layout.xColumnLines, std::vector<int>{33});
  EXPECT_TRUE(SameRect(layout.rcItems[1], {34, 1, 74, 19}));
  EXPECT_TRUE(SameRect(layout.rcItems[2], {34, 19, 74, 37}));
  EXPECT_TRUE(SameRect(layout.rcItems[3], {74, 1, 106, 19}));
  EXPECT_EQ(layout.size.cx, 107);
  EXPECT_EQ(layout.size.cy, 38);

  // An empty popup still has its check column, right margin and frame: 16 + 8 + 2 = 26 wide, and
  // just the frame's 2 pixels high.
  PopupLayout empty = LayoutPopup(Menu{}, kFont);
  EXPECT_EQ(empty.size.cx, 26);
  EXPECT_EQ(empty.size.cy, 2);
}

// The popup is 100 x 100 on a 1024 x 768 screen. Below an anchor it flips above when it does not
// fit (700 - 100 = 600) but slides left at the right edge (1024 - 100 = 924). Beside an anchor it
// is the other way round: it flips to the left side (950 - 100 = 850) and slides up at the bottom
// (768 - 100 = 668).
TEST(MenuLayout, PopupsStayOnTheScreen) {
  struct Case {
    const char* what;
    RECT anchor;
    bool fBelow;
    POINT expected;
  } cases[] = {
      {"below", {100, 50, 150, 68}, true, {100, 68}},
      {"below, no room under it", {100, 700, 150, 718}, true, {100, 600}},
      {"below, at the right edge", {990, 50, 1020, 68}, true, {924, 68}},
      {"beside", {100, 50, 200, 68}, false, {200, 50}},
      {"beside, no room right", {950, 50, 1020, 68}, false, {850, 50}},
      {"beside, near the bottom", {100, 740, 200, 758}, false, {200, 668}},
  };
  for (const Case& c : cases) {
    POINT pt = PlacePopup(c.anchor, {100, 100}, c.fBelow, 1024, 768);
    EXPECT_EQ(pt.x, c.expected.x) << c.what;
    EXPECT_EQ(pt.y, c.expected.y) << c.what;
  }
}

}  // namespace
