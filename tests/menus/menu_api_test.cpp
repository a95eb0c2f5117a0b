// The menu functions of windows.h on menus loaded from the test script and
// built by hand: structure, item states, editing, and stale handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resources.h"
#include "windows.h"
#include "wpl/linked_resources.h"

namespace {

// The helpers turn a whole menu tree into one string, so a test can compare structure, texts and
// ids in a single check.
class MenuApiTest : public testing::Test {
 protected:
  void SetUp() override {
    // LoadMenu finds its templates in these resources. A fatal failure in SetUp also skips the
    // test body, which could only fail in misleading ways without them.
    ASSERT_TRUE(wpl::res::SetProgramResources(wpl::res::LinkedResources()));
  }

  static std::string String(HMENU hMenu, WORD id, WORD flags) {
    char buf[64];
    int n = GetMenuString(hMenu, id, buf, sizeof buf, flags);
    // Checks on each call that the returned length leaves out the closing null.
    EXPECT_EQ(n, static_cast<int>(std::string(buf).size()));
    return buf;
  }

  // The items of a menu as "text:id" with the popups' items in brackets.
  static std::string Describe(HMENU hMenu) {
    std::string out;
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
      if (i > 0) out += " ";
      HMENU hSub = GetSubMenu(hMenu, i);
      WORD state = GetMenuState(hMenu, static_cast<WORD>(i), MF_BYPOSITION);
      // A separator has neither text nor an id worth showing, so it is settled before either is
      // asked for.
      if (state & MF_SEPARATOR) {
        out += "-";
        continue;
      }
      out += String(hMenu, static_cast<WORD>(i), MF_BYPOSITION);
      if (hSub != 0) {
        // Recurses into the popup, so nesting of any depth appears as nested brackets.
        out += "[" + Describe(hSub) + "]";
      } else {
        out += ":" + std::to_string(GetMenuItemID(hMenu, i));
      }
    }
    return out;
  }
};

TEST_F(MenuApiTest, LoadMenuBuildsTheTemplate) {
  // Spelt in lower case here and "TestMenu" in other tests: resource names match without regard to
  // case.
  HMENU hMenu = LoadMenu(1, "testmenu");
  ASSERT_NE(hMenu, 0);
  EXPECT_EQ(Describe(hMenu),
            "&File[&Open\tCtrl+O:10 &Gray:11 &Inactive:12 - &More[&Deep:13] "
            "E&xit:14] &Edit[&Undo:20 Fish && &Chips:21] &Help:30");
  // Commands 10, 11 and 12 each carry one different state from the template, so a mixed-up flag
  // shows.
  HMENU hFile = GetSubMenu(hMenu, 0);
  EXPECT_EQ(GetMenuState(hFile, 10, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(GetMenuState(hFile, 11, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(hFile, 12, MF_BYCOMMAND), MF_DISABLED);
  EXPECT_EQ(GetMenuState(hFile, 3, MF_BYPOSITION), MF_SEPARATOR);
  // A popup's state has its item count in the high byte.
  EXPECT_EQ(GetMenuState(hMenu, 0, MF_BYPOSITION), (6 << 8) | MF_POPUP);
  // A popup item has no command id, and the answer is the same as for a position that does not
  // exist.
  EXPECT_EQ(GetMenuItemID(hMenu, 0), 0xFFFF);
  EXPECT_EQ(GetMenuItemID(hMenu, 3), 0xFFFF);  // past the end

  // The same call must also find a menu by number, passed through MAKEINTRESOURCE.
  EXPECT_NE(LoadMenu(1, MAKEINTRESOURCE(7)), 0);
  EXPECT_EQ(LoadMenu(1, "NoSuchMenu"), 0);
  EXPECT_TRUE(DestroyMenu(hMenu));
}

TEST_F(MenuApiTest, ItemsByCommandAreFoundInPopupsAtAnyDepth) {
  HMENU hMenu = LoadMenu(1, "TestMenu");
  // Through the bar into "&File" and on into "&More".
  EXPECT_EQ(String(hMenu, 13, MF_BYCOMMAND), "&Deep");
  // Returns the state before the change, so the first check of an unchecked item answers
  // MF_UNCHECKED.
  EXPECT_EQ(CheckMenuItem(hMenu, 13, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  // Position 4 of "&File" is "&More", as the separator takes position 3. Reading the item there by
  // position shows that the check went to the item itself.
  HMENU hMore = GetSubMenu(GetSubMenu(hMenu, 0), 4);
  EXPECT_EQ(GetMenuState(hMore, 0, MF_BYPOSITION), MF_CHECKED);
  // Unknown ids.
  EXPECT_EQ(GetMenuState(hMenu, 99, MF_BYCOMMAND), 0xFFFF);
  // -1 cannot be mistaken for a previous state, while 0 would mean MF_UNCHECKED or MF_ENABLED.
  EXPECT_EQ(CheckMenuItem(hMenu, 99, MF_CHECKED), -1);
  EXPECT_EQ(EnableMenuItem(hMenu, 99, MF_GRAYED), -1);
  // Filled beforehand, so the test can see that a failed lookup empties the buffer.
  char buf[8] = "x";
  EXPECT_EQ(GetMenuString(hMenu, 99, buf, sizeof buf, MF_BYCOMMAND), 0);
  EXPECT_STREQ(buf, "");
  DestroyMenu(hMenu);
}

TEST_F(MenuApiTest, CheckAndEnableAnswerThePreviousState) {
  HMENU hMenu = LoadMenu(1, "TestMenu");
  struct Step {
    bool fCheck;  // CheckMenuItem, else EnableMenuItem
    WORD id;
    WORD flags;
    BOOL previous;
    WORD stateAfter;
  } steps[] = {
      {true, 10, MF_UNCHECKED, MF_CHECKED, 0},
      {true, 10, MF_UNCHECKED, MF_UNCHECKED, 0},
      {true, 10, MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
      {false, 10, MF_GRAYED, MF_ENABLED, MF_CHECKED | MF_GRAYED},
      {false, 10, MF_DISABLED, MF_GRAYED, MF_CHECKED | MF_DISABLED},
      {false, 10, MF_ENABLED, MF_DISABLED, MF_CHECKED},
      {false, 11, MF_ENABLED, MF_GRAYED, 0},
  };
  // The steps build on each other and must stay in order: item 10 starts checked from the
  // template. Checking and enabling touch separate bits, so graying a checked item gives
  // MF_CHECKED | MF_GRAYED. Disabling it then replaces the gray bit and does not add to it.
  for (const Step& s : steps) {
    BOOL previous = s.fCheck ? CheckMenuItem(hMenu, s.id, s.flags)
                             : EnableMenuItem(hMenu, s.id, s.flags);
    EXPECT_EQ(previous, s.previous) << s.id << " " << s.flags;
    EXPECT_EQ(GetMenuState(hMenu, s.id, MF_BYCOMMAND), s.stateAfter)
        << s.id << " " << s.flags;
  }
  // By position, in the popup itself.
  HMENU hFile = GetSubMenu(hMenu, 0);
  // Position 1 of "&File" is item 11, which the last step enabled. Its state afterwards is
  // therefore MF_CHECKED alone.
  EXPECT_EQ(CheckMenuItem(hFile, 1, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(hMenu, 11, MF_BYCOMMAND), MF_CHECKED);
  DestroyMenu(hMenu);
}

TEST_F(MenuApiTest, ChangeMenuEditsAsWindows2Did) {
  HMENU hMenu = CreatePopupMenu();
  struct Step {
    // The item to act on: a command id by default, a position with MF_BYPOSITION. The append rows
    // pass 0, which selects nothing.
    WORD wIDChangeItem;
    LPCSTR text;
    WORD wIDNewItem;
    WORD wFlags;
    BOOL ok;
    // The whole menu as Describe shows it, also after a refused step, which must change nothing.
    const char* after;
  } steps[] = {
      {0, "&One", 1, MF_APPEND, TRUE, "&One:1"},
      {0, nullptr, 0, MF_APPEND | MF_SEPARATOR, TRUE, "&One:1 -"},
      {0, "&Two", 2, MF_APPEND | MF_GRAYED, TRUE, "&One:1 - &Two:2"},
      // Insert before the item with command 2, and before position 0.
      {2, "One and a half", 15, MF_INSERT, TRUE,
       "&One:1 - One and a half:15 &Two:2"},
      {0, "Zero", 7, MF_INSERT | MF_BYPOSITION, TRUE,
       "Zero:7 &One:1 - One and a half:15 &Two:2"},
      {15, "1.5", 16, MF_CHANGE, TRUE, "Zero:7 &One:1 - 1.5:16 &Two:2"},
      {0, nullptr, 0, MF_DELETE | MF_BYPOSITION, TRUE,
       "&One:1 - 1.5:16 &Two:2"},
      {16, nullptr, 0, MF_DELETE, TRUE, "&One:1 - &Two:2"},
      {99, nullptr, 0, MF_DELETE, FALSE, "&One:1 - &Two:2"},
      {99, "x", 1, MF_CHANGE, FALSE, "&One:1 - &Two:2"},
      {99, "x", 1, MF_INSERT, FALSE, "&One:1 - &Two:2"},
      // Kinds of item this layer does not show.
      {0, "x", 1, MF_APPEND | MF_BITMAP, FALSE, "&One:1 - &Two:2"},
  };
  // One menu runs through all rows, so each row starts from the previous row's result.
  for (const Step& s : steps) {
    EXPECT_EQ(
        ChangeMenu(hMenu, s.wIDChangeItem, s.text, s.wIDNewItem, s.wFlags),
        s.ok)
        << s.after;
    EXPECT_EQ(Describe(hMenu), s.after);
  }
  // "&Two" was appended gray and must still be so after the inserts and deletes around it.
  EXPECT_EQ(GetMenuState(hMenu, 2, MF_BYCOMMAND), MF_GRAYED);
  DestroyMenu(hMenu);
}

TEST_F(MenuApiTest, InsertAppendDeleteAndPopups) {
  HMENU hBar = CreateMenu();
  HMENU hPopup = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(hPopup, MF_STRING, 5, "Five"));
  // With MF_POPUP the id argument carries the popup's handle, and the popup then belongs to the
  // bar.
  ASSERT_TRUE(AppendMenu(hBar, MF_POPUP, hPopup, "&Pop"));
  // A position past the end appends.
  ASSERT_TRUE(InsertMenu(hBar, 0xFFFF, MF_BYPOSITION, 6, "Six"));
  EXPECT_EQ(Describe(hBar), "&Pop[Five:5] Six:6");
  // A menu cannot open itself, nor a menu that holds it, nor a stale one.
  EXPECT_FALSE(AppendMenu(hPopup, MF_POPUP, hBar, "loop"));
  // A cycle would leave Describe, and any other walk down the popups, without an end.
  EXPECT_FALSE(AppendMenu(hPopup, MF_POPUP, hPopup, "self"));
  EXPECT_FALSE(AppendMenu(hBar, MF_POPUP, 0xFFF0, "stale"));
  // Deleting the popup item destroys the popup.
  ASSERT_TRUE(DeleteMenu(hBar, 0, MF_BYPOSITION));
  // A count of -1 means the handle is dead; an empty menu would give 0.
  EXPECT_EQ(GetMenuItemCount(hPopup), -1);
  EXPECT_EQ(Describe(hBar), "Six:6");
  // Removing keeps it.
  HMENU hKept = CreatePopupMenu();
  AppendMenu(hBar, MF_POPUP, hKept, "Kept");
  // "Six" is at position 0 since the deletion, so "Kept" is at 1.
  ASSERT_TRUE(ChangeMenu(hBar, 1, nullptr, 0, MF_REMOVE | MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(hKept), 0);
  // Once removed, the popup is no longer destroyed with the bar and needs its own call.
  DestroyMenu(hKept);
  DestroyMenu(hBar);
}

TEST_F(MenuApiTest, StaleHandlesFail) {
  HMENU hMenu = LoadMenu(1, "TestMenu");
  HMENU hFile = GetSubMenu(hMenu, 0);
  ASSERT_TRUE(DestroyMenu(hMenu));
  // The popups went with it.
  for (HMENU h : {hMenu, hFile}) {
    EXPECT_FALSE(DestroyMenu(h));
    EXPECT_EQ(GetMenuItemCount(h), -1);
    EXPECT_EQ(GetSubMenu(h, 0), 0);
    EXPECT_EQ(GetMenuItemID(h, 0), 0xFFFF);
    EXPECT_EQ(GetMenuState(h, 0, MF_BYPOSITION), 0xFFFF);
    EXPECT_EQ(CheckMenuItem(h, 10, MF_CHECKED), -1);
    EXPECT_FALSE(AppendMenu(h, MF_STRING, 1, "x"));
    EXPECT_FALSE(ChangeMenu(h, 0, "x", 1, MF_APPEND));
  }
  // A new menu does not take the freed handle at once.
  HMENU hNew = CreateMenu();
  // Were the number reused at once, a program still holding the old handle would change the new
  // menu unnoticed.
  EXPECT_NE(hNew, hMenu);
  EXPECT_NE(hNew, hFile);
  DestroyMenu(hNew);
}

TEST_F(MenuApiTest, GetMenuStringCutsToTheBuffer) {
  HMENU hMenu = CreatePopupMenu();
  AppendMenu(hMenu, MF_STRING, 1, "Longer text");
  char buf[5];
  // Five bytes hold four characters and the closing null, and the result counts only the
  // characters.
  EXPECT_EQ(GetMenuString(hMenu, 1, buf, sizeof buf, MF_BYCOMMAND), 4);
  EXPECT_STREQ(buf, "Long");
  // One byte has room for the null alone. With a size of 0 below, the answer is also 0.
  EXPECT_EQ(GetMenuString(hMenu, 1, buf, 1, MF_BYCOMMAND), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(GetMenuString(hMenu, 1, buf, 0, MF_BYCOMMAND), 0);
  DestroyMenu(hMenu);
}

}  // namespace
