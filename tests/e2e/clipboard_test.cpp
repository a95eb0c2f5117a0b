// The clipboard on a real desktop, with xclip as the other program: text
// copied from a viewer pastes anywhere in UTF-8 with LF line ends, text
// copied elsewhere pastes into a viewer with Shift+Ins, and a middle click
// types it into the terminal, where it reaches the host.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "process.h"
#include "wait.h"
#include "zov1_fixture.h"

namespace zov1_e2e {
namespace {

class Clipboard : public Zov1OnDisplay {
 protected:
  testing::AssertionResult SelectionBecomes(const std::string& selection,
                                            const std::string& want) {
    std::optional<std::string> got;
    if (e2e::WaitUntil(
            [&] {
              got = Session().X().SelectionText(selection);
              return got == want;
            },
            kMs)) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << selection << " holds " << (got ? "\"" + *got + "\"" : "nothing");
  }

  // A click of that button at the middle of a tree rectangle.
  testing::AssertionResult ClickWith(const e2e::Json& rect, int button) {
    const Box box = BoxOf(rect);
    std::optional<e2e::Point> pt = Session().DisplayPoint(
        (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    if (pt && Session().X().Xdotool({"mousemove", std::to_string(pt->x),
                                     std::to_string(pt->y), "click",
                                     std::to_string(button)})) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no click of button " << button;
  }
};

std::string FirstShownLines(const std::string& file, int n) {
  std::ifstream in(std::string(SAMPLES_DIR) + "/" + file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  size_t start = text.find('\n') + 1;  // the scroll count is not shown
  size_t end = start;
  for (int i = 0; i < n; ++i) end = text.find('\n', end) + 1;
  std::string lines = text.substr(start, end - start);
  std::erase(lines, '\r');
  return lines;
}

TEST_F(Clipboard, ViewerTextGoesOutAndComesBackWithTheKeysOfTheTime) {
  ASSERT_TRUE(ChooseMenu("alt+a", "v"));
  ASSERT_TRUE(WaitForWindow("Zov1View", "Farl - Viewing TXT    WELCOME "));
  for (const char* key :
       {"ctrl+Home", "shift+Down", "shift+Down", "ctrl+Insert"})
    ASSERT_TRUE(Keys(key));
  const std::string lines = FirstShownLines("WELCOME.TXT", 2);
  EXPECT_TRUE(SelectionBecomes("clipboard", lines));
  EXPECT_TRUE(SelectionBecomes("primary", lines));

  // Another program copies text with a character of the Windows set and
  // one without; Shift+Ins puts it in place of the viewer's selection.
  std::unique_ptr<e2e::Process> other = Session().X().OfferSelection(
      "clipboard", "Caf\xC3\xA9 \xE2\x86\x92 ok\nnext\n");
  ASSERT_TRUE(other);
  for (const char* key : {"ctrl+Home", "shift+Down", "shift+Insert"})
    ASSERT_TRUE(Keys(key));
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        std::optional<e2e::Json> viewer = WaitForWindow("Zov1View");
        if (!viewer) return false;
        const std::string text = (*viewer)["children"][0]["text"].AsString();
        return text.rfind("Caf\xC3\xA9 ? ok\r\nnext\r\n", 0) == 0;
      },
      kMs));
}

TEST_F(Clipboard, MiddleClickTypesTheClipboardIntoTheTerminal) {
  ASSERT_TRUE(ChooseMenu("alt+t", "s"));
  std::optional<e2e::Json> term = WaitForWindow("Zov1Term", "IBM Host Session");
  ASSERT_TRUE(term);
  std::unique_ptr<e2e::Process> other =
      Session().X().OfferSelection("clipboard", "status (all)\nlogoff\n");
  ASSERT_TRUE(other);
  ASSERT_TRUE(ClickWith((*term)["client"], 2));
  EXPECT_EQ(Received(20), "status (all)\rlogoff\r");
}

}  // namespace
}  // namespace zov1_e2e
