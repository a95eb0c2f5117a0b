// The conference list and the viewers on a real display: marks set with
// the mouse and seen on the screen, items read one after another with
// "Next Item" until the viewer closes, a missing item's message, the About
// box and Exit, all from the menus.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/globals.h"
#include "headless_terminal.h"
#include "wait.h"
#include "zov1_fixture.h"

namespace zov1_e2e {
namespace {

// The entries of samples/CONTACT.LST, in order.
constexpr int kEntries = 22;
constexpr int kWelcome = 0;
constexpr int kHardware = 2;
constexpr int kSiteNews = 3;
constexpr int kSocial = 11;
constexpr int kMissing = 14;

// Where the main window draws its entries: newspaper columns 17 characters
// wide of 15-character entries, from the margins of the system font.
class ListLayout {
 public:
  explicit ListLayout(const Box& client) : client_(client) {
    int y = yMargin;
    do {
      y += cyLine;
      rowsPerColumn_++;
    } while (y <= (client.bottom - client.top) - cyLine);
  }

  int RowsPerColumn() const { return rowsPerColumn_; }

  // The entry's 15 cells in screen coordinates.
  Box Entry(int i) const {
    int left = client_.left + xMargin + (i / rowsPerColumn_) * 17 * cxChar;
    int top = client_.top + yMargin + (i % rowsPerColumn_) * cyLine;
    return Box{left, top, left + 15 * cxChar, top + cyLine};
  }

  // A marked entry is drawn in swapped colours: mostly dark.
  bool IsMarked(const wpl::Surface& screen, int i) const {
    Box box = Entry(i);
    int white = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        if (screen.At(x, y) == 0xFFFFFF) ++white;
      }
    }
    return 2 * white < (box.right - box.left) * (box.bottom - box.top);
  }

 private:
  Box client_;
  int rowsPerColumn_ = 0;
};

std::set<std::string> ChildTexts(const e2e::Json& window) {
  std::set<std::string> texts;
  for (const e2e::Json& child : window["children"].Items())
    texts.insert(child["text"].AsString());
  return texts;
}

std::string ItemText(const std::string& name) {
  std::ifstream in(std::string(SAMPLES_DIR) + "/" + name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  // The first line holds the scroll count and is not shown.
  return text.substr(text.find('\n') + 1);
}

class ListAndViewers : public Zov1OnDisplay {
 protected:
  void SetUp() override {
    Zov1OnDisplay::SetUp();
    if (HasFatalFailure()) return;
    std::optional<e2e::Json> main = WaitForWindow("Zov1");
    ASSERT_TRUE(main);
    layout_.emplace(BoxOf((*main)["client"]));
    ASSERT_GE(layout_->RowsPerColumn(), kSocial + 1)
        << "the sample's marks should all lie in the first column";
  }

  // Waits until the main window shows exactly these entries marked.
  testing::AssertionResult MarksBecome(const std::set<int>& expected) {
    std::set<int> shown;
    if (e2e::WaitUntil(
            [&] {
              std::optional<wpl::Surface> screen = Screen();
              if (!screen) return false;
              shown.clear();
              for (int i = 0; i < kEntries; ++i) {
                if (layout_->IsMarked(*screen, i)) shown.insert(i);
              }
              return shown == expected;
            },
            kMs)) {
      return testing::AssertionSuccess();
    }
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "marked on the screen:";
    for (int i : shown) failure << " " << i;
    return failure;
  }

  testing::AssertionResult ClickEntry(int i) {
    Box box = layout_->Entry(i);
    if (Session().Click((box.left + box.right) / 2, (box.top + box.bottom) / 2))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no click on entry " << i;
  }

  // The viewer once it shows that entry, with the item's text in its edit
  // control.
  void ExpectViewerOn(const std::string& entry15, const std::string& file) {
    std::optional<e2e::Json> viewer =
        WaitForWindow("Zov1View", "Farl - Viewing " + entry15);
    ASSERT_TRUE(viewer) << entry15;
    const e2e::Json& edit = (*viewer)["children"][0];
    EXPECT_EQ(edit["class"].AsString(), "edit");
    EXPECT_EQ(edit["text"].AsString(), ItemText(file));
  }

  // Measures the system font as the program does.
  HeadlessTerminal metrics_;
  std::optional<ListLayout> layout_;
};

TEST_F(ListAndViewers, MarkedItemsAreReadToTheEndAndTheViewerCloses) {
  ASSERT_TRUE(MarksBecome({kWelcome, kHardware, kSocial}));

  ASSERT_TRUE(ClickEntry(kHardware));
  ASSERT_TRUE(ClickEntry(kSiteNews));
  ASSERT_TRUE(ClickEntry(kMissing));
  ASSERT_TRUE(MarksBecome({kWelcome, kSiteNews, kSocial, kMissing}));

  ASSERT_TRUE(ChooseMenu("alt+a", "v"));
  ExpectViewerOn("TXT    WELCOME ", "WELCOME.TXT");
  // The viewer covers the lower rows; the first entry's mark is gone.
  std::optional<wpl::Surface> screen;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        screen = Screen();
        return screen && !layout_->IsMarked(*screen, kWelcome);
      },
      kMs));

  ASSERT_TRUE(ChooseMenu("alt+i", "n"));
  ExpectViewerOn("TXT    SITENEWS", "SITENEWS.TXT");
  ASSERT_TRUE(ChooseMenu("alt+i", "n"));
  ExpectViewerOn("TXT    SOCIAL  ", "SOCIAL.TXT");

  // The last mark names a file that is not there: its message, then
  // nothing is left and the viewer closes itself.
  ASSERT_TRUE(ChooseMenu("alt+i", "n"));
  std::optional<e2e::Json> box = WaitForWindow("#32770", "Farl");
  ASSERT_TRUE(box);
  EXPECT_TRUE(ChildTexts(*box).count("Cannot open file MISSING.TXT"));
  ASSERT_TRUE(Keys("Return"));
  EXPECT_TRUE(WaitUntilGone("#32770", "Farl"));
  EXPECT_TRUE(WaitUntilGone("Zov1View"));
  EXPECT_TRUE(MarksBecome({}));

  // The About box from the system menu, closed with its OK button.
  ASSERT_TRUE(ChooseMenu("alt+space", "b"));
  std::optional<e2e::Json> about = WaitForWindow("#32770");
  ASSERT_TRUE(about);
  EXPECT_EQ(ChildTexts(*about),
            (std::set<std::string>{"Orvane", "Test Application", "Version 1.0",
                                   "OK"}));
  const e2e::Json* ok = Child(*about, IDOK);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(ClickIn((*ok)["rect"]));
  EXPECT_TRUE(WaitUntilGone("#32770"));

  ASSERT_TRUE(ChooseMenu("alt+c", "x"));
  EXPECT_TRUE(ExitsWithZero());
}

// The wheel over a viewer scrolls its text: up at the top does nothing,
// down moves the text, up brings it back.  The caret's column is left out
// of the comparison, since it blinks.
TEST_F(ListAndViewers, TheWheelScrollsTheViewerUnderThePointer) {
  ASSERT_TRUE(ChooseMenu("alt+a", "v"));
  std::optional<e2e::Json> viewer =
      WaitForWindow("Zov1View", "Farl - Viewing TXT    WELCOME ");
  ASSERT_TRUE(viewer);
  const Box edit = BoxOf((*viewer)["children"][0]["client"]);
  const Box shown{edit.left + cxChar * 2, edit.top, edit.right, edit.bottom};
  auto picture = [&] {
    std::optional<wpl::Surface> screen = Screen();
    std::vector<uint32_t> pixels;
    for (int y = shown.top; screen && y < shown.bottom; ++y) {
      for (int x = shown.left; x < shown.right; ++x)
        pixels.push_back(screen->At(x, y));
    }
    return pixels;
  };
  std::optional<e2e::Point> pt = Session().DisplayPoint(
      (edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2);
  ASSERT_TRUE(pt);
  auto wheel = [&](int button) {
    return Session().X().Xdotool({"mousemove", std::to_string(pt->x),
                                  std::to_string(pt->y), "click",
                                  std::to_string(button)});
  };
  const std::vector<uint32_t> top = picture();
  ASSERT_FALSE(top.empty());
  ASSERT_TRUE(wheel(4));
  ASSERT_TRUE(wheel(5));
  EXPECT_TRUE(e2e::WaitUntil([&] { return picture() != top; }, kMs))
      << "down scrolls";
  ASSERT_TRUE(wheel(4));
  EXPECT_TRUE(e2e::WaitUntil([&] { return picture() == top; }, kMs))
      << "and up scrolls back";
}

}  // namespace
}  // namespace zov1_e2e
