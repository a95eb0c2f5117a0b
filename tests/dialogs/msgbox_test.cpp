// Message boxes: what they show (read from the window tree as a test script
// or a probing driver reads it), how they close, and their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "test_support.h"

namespace dialogs_test {
namespace {

using wpl::headless::Driver;
using wpl::headless::Outcome;
using zovtest::TextOf;

// The statics of a box: its text and, when it has one, its icon.
struct Statics {
  // Both stay zero when no such control is found, which lets a test assert that an icon is absent.
  HWND hText = 0;
  HWND hIcon = 0;
};

// Goes through the direct children of the box and sorts the statics by style. Buttons are passed
// over by their class name, which is compared in lower case.
Statics StaticsOf(HWND hBox) {
  Statics s;
  for (HWND h = GetWindow(hBox, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char szClass[32];
    GetClassName(h, szClass, sizeof szClass);
    if (std::string(szClass) != "static") continue;
    // The low four bits hold the kind of static; the mask removes window styles such as WS_CHILD,
    // which would spoil the comparison.
    if ((GetWindowLong(h, GWL_STYLE) & 0x0F) == SS_ICON) {
      s.hIcon = h;
    } else {
      s.hText = h;
    }
  }
  return s;
}

// One combination of flags and what the box must then show and return.
struct Case {
  WORD flags;
  // Id and label in the expected order. The first entry also counts as the default button and as
  // the result of Enter.
  std::vector<std::pair<WORD, const char*>> buttons;
  const char* icon;           // the icon static's text, nullptr for none
  int escResult;              // 0: Esc leaves the box open
  const char* png = nullptr;  // a screenshot to look at
};

// Esc answers with Cancel where there is such a button, and with OK where OK is the only one.
// Yes/No and Abort/Retry/Ignore offer no neutral answer, so there it does nothing. The icon texts
// are the numbers of the system icons, written after a number sign.
const Case kCases[] = {
    {MB_OK, {{IDOK, "OK"}}, nullptr, IDOK},
    {MB_OK | MB_ICONEXCLAMATION,
     {{IDOK, "OK"}},
     "#32515",
     IDOK,
     "dialogs_msgbox_exclamation.png"},
    {MB_OK | MB_ICONINFORMATION, {{IDOK, "OK"}}, "#32516", IDOK},
    {MB_OKCANCEL | MB_ICONQUESTION,
     {{IDOK, "OK"}, {IDCANCEL, "Cancel"}},
     "#32514",
     IDCANCEL},
    {MB_YESNO | MB_ICONHAND, {{IDYES, "&Yes"}, {IDNO, "&No"}}, "#32513", 0},
    {MB_YESNOCANCEL,
     {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}},
     nullptr,
     IDCANCEL},
    {MB_RETRYCANCEL,
     {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}},
     nullptr,
     IDCANCEL},
    {MB_ABORTRETRYIGNORE,
     {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}},
     nullptr,
     0},
};

// Runs the same steps for each row on a desktop of its own: the owner is disabled while the box is
// open, the contents match the row, and closing the box enables the owner again.
TEST(MessageBox, ShowsTextCaptionIconAndButtonsAndClosesWithEsc) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.flags);
    auto result = RunDesktop([&](Driver& d) {
      Open(d, BoxRequest("Cannot open FOO.TXT", "Farl", c.flags));
      HWND hBox = FindDialog(d, "Farl");
      ASSERT_TRUE(hBox);
      EXPECT_FALSE(IsWindowEnabled(g_hwndOwner));
      EXPECT_EQ(GetActiveWindow(), hBox);
      Statics s = StaticsOf(hBox);
      ASSERT_TRUE(s.hText);
      EXPECT_EQ(TextOf(s.hText), "Cannot open FOO.TXT");
      if (c.icon) {
        ASSERT_TRUE(s.hIcon);
        EXPECT_EQ(TextOf(s.hIcon), c.icon);
        // The icon is drawn: not all of its square is background.
        RECT rc;
        GetWindowRect(s.hIcon, &rc);
        EXPECT_EQ(rc.right - rc.left, GetSystemMetrics(SM_CXICON));
        // If all the pixels in the square were white, the icon control would exist but show
        // nothing.
        EXPECT_LT(d.CountPixels(rc, RGB(255, 255, 255)),
                  (rc.right - rc.left) * (rc.bottom - rc.top));
      } else {
        EXPECT_FALSE(s.hIcon);
      }
      for (const auto& [id, label] : c.buttons) {
        HWND hButton = GetDlgItem(hBox, id);
        ASSERT_TRUE(hButton) << label;
        EXPECT_EQ(TextOf(hButton), label);
      }
      if (c.png) {
        EXPECT_TRUE(d.SavePng(c.png));
      }
      // The first button is the default one and has the focus.
      EXPECT_EQ(GetFocus(), GetDlgItem(hBox, c.buttons[0].first));

      d.Key(VK_ESCAPE, 0x1B);
      if (c.escResult) {
        EXPECT_FALSE(IsWindow(hBox));
        EXPECT_EQ(g_record.result, c.escResult);
      } else {
        // Esc was ignored, so the box is closed with Enter, which gives the first button: IDYES
        // for Yes/No and IDABORT for Abort/Retry/Ignore.
        EXPECT_TRUE(IsWindow(hBox));
        d.Key(VK_RETURN, '\r');
        EXPECT_FALSE(IsWindow(hBox));
        EXPECT_EQ(g_record.result, c.buttons[0].first);
      }
      EXPECT_TRUE(IsWindowEnabled(g_hwndOwner));
    });
    // The program must come to its normal end; the windows still open are printed if it does not.
    EXPECT_EQ(result.outcome, Outcome::Returned) << result.openWindows;
  }
}

TEST(MessageBox, EnterClickAndLetterChooseButtons) {
  struct Step {
    const char* what;
    WORD flags;
    int result;
  } steps[] = {
      {"enter", MB_OKCANCEL, IDOK},
      {"enter on the second default", MB_YESNO | MB_DEFBUTTON2, IDNO},
      {"a third default that is not there", MB_YESNO | MB_DEFBUTTON3, IDYES},
      {"click", MB_OKCANCEL, IDCANCEL},
      {"letter", MB_YESNO, IDNO},
  };
  for (const Step& s : steps) {
    RunDesktop([&](Driver& d) {
      Open(d, BoxRequest("Go on?", "Question", s.flags));
      HWND hBox = FindDialog(d, "Question");
      ASSERT_TRUE(hBox) << s.what;
      // The text of the step selects the action. Any name other than "click" or "letter" presses
      // Enter, so renaming one of these two changes what is tested.
      if (std::string(s.what) == "click") {
        ClickCentre(d, GetDlgItem(hBox, IDCANCEL));
      } else if (std::string(s.what) == "letter") {
        // A lower case letter without Alt is enough to choose "&No".
        d.Type("n");
      } else {
        d.Key(VK_RETURN, '\r');
      }
      EXPECT_FALSE(IsWindow(hBox)) << s.what;
      EXPECT_EQ(g_record.result, s.result) << s.what;
    });
  }
}

// First a box with no owner at all, which must leave the main window enabled. Then a box whose
// owner is hidden, which must show and become active all the same.
TEST(MessageBox, WithoutOwnerOrWithAHiddenOne) {
  RunDesktop([&](Driver& d) {
    Request r = BoxRequest("No owner", "Sorry", MB_OK);
    r.fNoOwner = true;
    Open(d, r);
    HWND hBox = FindDialog(d, "Sorry");
    ASSERT_TRUE(hBox);
    EXPECT_TRUE(IsWindowEnabled(g_hwndOwner));  // not its owner
    EXPECT_EQ(GetWindow(hBox, GW_OWNER), 0);
    d.Key(VK_RETURN, '\r');
    EXPECT_EQ(g_record.result, IDOK);
  });
  RunDesktop(
      [&](Driver& d) {
        Open(d,
             BoxRequest("Hidden owner", "Sorry", MB_OK | MB_ICONEXCLAMATION));
        HWND hBox = FindDialog(d, "Sorry");
        ASSERT_TRUE(hBox);
        EXPECT_TRUE(IsWindowVisible(hBox));
        EXPECT_EQ(GetActiveWindow(), hBox);
        d.Key(VK_RETURN, '\r');
        EXPECT_EQ(g_record.result, IDOK);
        // Closing the box enables the hidden owner again but must not make it visible.
        EXPECT_TRUE(IsWindowEnabled(g_hwndOwner));
        EXPECT_FALSE(IsWindowVisible(g_hwndOwner));
      },
      false);
}

TEST(MessageBox, CaptionDefaultsToError) {
  RunDesktop([&](Driver& d) {
    // A null caption is replaced by "Error", which is how the box is found.
    Open(d, BoxRequest("Something failed", nullptr, MB_OK));
    EXPECT_TRUE(FindDialog(d, "Error"));
    d.Key(VK_RETURN, '\r');
  });
}

TEST(MessageBox, SizesItselfToItsTextAndCentresOnTheScreen) {
  std::string longText;
  // 40 times 25 characters make 1000, far too many for one line.
  for (int i = 0; i < 40; ++i) longText += "Words that go on and on. ";
  // The expected positions are worked out from these numbers, so they have to match the size of
  // the test desktop.
  const int cxScreen = 1024;
  const int cyScreen = 768;
  struct Case {
    std::string text;
    bool fSeveralLines;
    const char* png;  // a screenshot to look at
  } cases[] = {
      {"Command not implemented", false, nullptr},
      {longText, true, "dialogs_msgbox_long.png"},
      {"First line\nSecond line", true, nullptr},
  };
  for (const Case& c : cases) {
    RunDesktop([&](Driver& d) {
      Open(d, BoxRequest(c.text.c_str(), "Sizes", MB_OK | MB_ICONINFORMATION));
      HWND hBox = FindDialog(d, "Sizes");
      ASSERT_TRUE(hBox);
      RECT rcBox;
      GetWindowRect(hBox, &rcBox);
      // Equal margins on both sides mean that the box is centred. The tolerance of 1 allows for an
      // odd number of pixels left over.
      EXPECT_NEAR(rcBox.left, cxScreen - rcBox.right, 1);
      EXPECT_NEAR(rcBox.top, cyScreen - rcBox.bottom, 1);
      // At most three quarters of the screen, here 768 pixels, so the long text has to wrap.
      EXPECT_LE(rcBox.right - rcBox.left, cxScreen * 3 / 4);
      HWND hText = StaticsOf(hBox).hText;
      RECT rcText;
      GetClientRect(hText, &rcText);
      TEXTMETRIC tm;
      HDC hdc = GetDC(hText);
      GetTextMetrics(hdc, &tm);
      ReleaseDC(hText, hdc);
      // A client rectangle starts at 0, so its bottom is the height of the text control. More than
      // one font height means several lines.
      EXPECT_EQ(rcText.bottom > tm.tmHeight, c.fSeveralLines) << c.text;
      if (c.png) {
        EXPECT_TRUE(d.SavePng(c.png));
      }
      d.Key(VK_RETURN, '\r');
    });
  }
}

}  // namespace
}  // namespace dialogs_test
