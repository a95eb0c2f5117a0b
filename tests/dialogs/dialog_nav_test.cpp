#include "user/dialogs/dialog_nav.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wpl::dlg::NavItem;
using wpl::dlg::NextGroupItem;
using wpl::dlg::NextTabItem;

// A port settings dialog: group box, two radio buttons, group box, two radio
// buttons, an edit, a static, OK and Cancel; tab stops on the first radio
// button of each pair, the edit and both buttons; no control starts a group.
std::vector<NavItem> Settings() {
  std::vector<NavItem> v(10);
  for (int i : {1, 4, 6, 8, 9}) v[i].fTabStop = true;
  return v;
}

TEST(DialogNav, TabGoesRoundTheTabStops) {
  auto items = Settings();
  struct Case {
    int from;
    bool fPrevious;
    int want;
  } cases[] = {
      {1, false, 4}, {4, false, 6}, {9, false, 1},  {1, true, 9},
      {6, true, 4},  {2, false, 4}, {-1, false, 1}, {-1, true, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextTabItem(items, c.from, c.fPrevious), c.want)
        << c.from << (c.fPrevious ? " back" : "");
  }
}

TEST(DialogNav, TabSkipsDisabledAndHiddenControls) {
  auto items = Settings();
  items[4].fAvailable = false;
  items[6].fAvailable = false;
  EXPECT_EQ(NextTabItem(items, 1, false), 8);
  EXPECT_EQ(NextTabItem(items, 8, true), 1);
}

TEST(DialogNav, TabWithOneOrNoTabStop) {
  std::vector<NavItem> one(3);
  one[1].fTabStop = true;
  EXPECT_EQ(NextTabItem(one, 1, false), 1);
  EXPECT_EQ(NextTabItem(one, 1, true), 1);
  std::vector<NavItem> none(3);
  EXPECT_EQ(NextTabItem(none, 0, false), -1);
  EXPECT_EQ(NextTabItem({}, -1, false), -1);
}

TEST(DialogNav, WithoutGroupsTheArrowsGoOverAllControls) {
  auto items = Settings();
  EXPECT_EQ(NextGroupItem(items, 1, false), 2);
  EXPECT_EQ(NextGroupItem(items, 9, false), 0);
  EXPECT_EQ(NextGroupItem(items, 0, true), 9);
}

TEST(DialogNav, ArrowsStayInTheirGroup) {
  auto items = Settings();
  for (int i : {0, 3, 6}) items[i].fGroup = true;
  struct Case {
    int from;
    bool fPrevious;
    int want;
  } cases[] = {
      {4, false, 5}, {5, false, 3}, {3, true, 5},
      {2, false, 0}, {0, true, 2},  {9, false, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextGroupItem(items, c.from, c.fPrevious), c.want)
        << c.from << (c.fPrevious ? " back" : "");
  }
  items[3].fAvailable = items[5].fAvailable = false;
  EXPECT_EQ(NextGroupItem(items, 4, false), 4);  // alone in its group
  EXPECT_EQ(NextGroupItem(items, -1, false), -1);
}

}  // namespace
