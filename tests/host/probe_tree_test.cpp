// The window tree the probe interface reports, checked on the headless
// desktop against what the windows really are.
#include "host/probe_tree.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "headless_test.h"
#include "json.h"
#include "windows.h"
#include "wpl/headless.h"

namespace {

// Builds real windows and menus on the headless desktop, takes the JSON text that WindowTreeJson
// makes of them, parses it back and compares it with what the window calls themselves return. Each
// tree test registers a class, creates its windows, shows the main one and lets the driver settle
// before it asks for the tree, then posts a quit message to end the message loop. The last test
// needs no desktop and checks the string escaping on its own.
constexpr WORD kOpen = 101;
constexpr WORD kExit = 102;
constexpr WORD kBold = 103;

LONG PlainWndProc(HWND hwnd, unsigned message, WORD wParam, LONG lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// ASSERT_TRUE returns from the function it stands in, so a failed registration ends this helper
// but not the test body that called it.
void RegisterPlainClass(const char* name) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainWndProc;
  wc.hInstance = 1;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  ASSERT_TRUE(RegisterClass(&wc));
}

// Gives each state flag an item of its own, so that a mix-up shows: Open is checked, Exit is
// grayed, and Bold is disabled without being grayed. The tests rely on this order, with File at
// index 0 holding three items, its separator included, and Format at index 1 holding one.
HMENU MakeMenu() {
  HMENU hFile = CreatePopupMenu();
  AppendMenu(hFile, MF_STRING | MF_CHECKED, kOpen, "&Open");
  AppendMenu(hFile, MF_SEPARATOR, 0, nullptr);
  AppendMenu(hFile, MF_STRING | MF_GRAYED, kExit, "E&xit");
  HMENU hFormat = CreatePopupMenu();
  AppendMenu(hFormat, MF_STRING | MF_DISABLED, kBold, "&Bold");
  HMENU hBar = CreateMenu();
  AppendMenu(hBar, MF_POPUP, hFile, "&File");
  AppendMenu(hBar, MF_POPUP, hFormat, "F&ormat");
  return hBar;
}

// The tree writes a rectangle as an array of left, top, right, bottom: edges, not a width and
// height.
void ExpectRect(const e2e::Json& json, const RECT& rc) {
  EXPECT_EQ(json[0].AsInt(), rc.left);
  EXPECT_EQ(json[1].AsInt(), rc.top);
  EXPECT_EQ(json[2].AsInt(), rc.right);
  EXPECT_EQ(json[3].AsInt(), rc.bottom);
}

TEST(ProbeTree, ReportsWindowsMenusAndChildren) {
  zovtest::RunHeadless(
      wpl::headless::MessageLoop, [](wpl::headless::Driver& d) {
        RegisterPlainClass("TreeMain");
        RegisterPlainClass("TreeChild");
        // The quotes in the title must be escaped in the JSON, or the parse below fails. The style
        // lacks WS_VISIBLE, so the window stays hidden until ShowWindow.
        HWND hMain =
            CreateWindow("TreeMain", "Main \"window\"", WS_OVERLAPPEDWINDOW, 40,
                         30, 400, 300, 0, MakeMenu(), 1, nullptr);
        // For a WS_CHILD window the menu argument is the control's id, so the tree must report 7
        // as its id and null as its menu. The text holds a byte above 0x7F and a tab to exercise
        // the conversion and the escaping.
        HWND hChild = CreateWindow("TreeChild", "Caf\xE9\tline",
                                   WS_CHILD | WS_VISIBLE, 10, 20, 100, 16,
                                   hMain, static_cast<HMENU>(7), 1, nullptr);
        // Never shown, yet it must still be listed, with visible false.
        HWND hHidden = CreateWindow("TreeMain", "Hidden", WS_OVERLAPPEDWINDOW,
                                    0, 0, 100, 100, 0, 0, 1, nullptr);
        ShowWindow(hMain, SW_SHOWNORMAL);
        // Moves the focus off the main window, so that the active window and the focus window
        // differ and the tree cannot pass by reporting one for both.
        SetFocus(hChild);
        d.Settle();

        std::optional<e2e::Json> tree = e2e::Json::Parse(wpl::WindowTreeJson());
        ASSERT_TRUE(tree);
        EXPECT_EQ((*tree)["active"].AsInt(), hMain);
        EXPECT_EQ((*tree)["focus"].AsInt(), hChild);

        const e2e::Json* main = nullptr;
        const e2e::Json* hidden = nullptr;
        // Looks the windows up by handle, so the test does not depend on the order in which the
        // tree lists them.
        for (const e2e::Json& w : (*tree)["windows"].Items()) {
          if (w["hwnd"].AsInt() == hMain) main = &w;
          if (w["hwnd"].AsInt() == hHidden) hidden = &w;
        }
        ASSERT_TRUE(main && hidden);
        EXPECT_FALSE((*hidden)["visible"].AsBool());

        EXPECT_EQ((*main)["class"].AsString(), "TreeMain");
        EXPECT_EQ((*main)["text"].AsString(), "Main \"window\"");
        EXPECT_TRUE((*main)["visible"].AsBool());
        EXPECT_TRUE((*main)["active"].AsBool());
        EXPECT_FALSE((*main)["focus"].AsBool());
        RECT rc;
        GetWindowRect(hMain, &rc);
        ExpectRect((*main)["rect"], rc);
        GetClientRect(hMain, &rc);
        // GetClientRect puts the top left at (0, 0), while the tree gives the client area in
        // screen coordinates. Shifting the rectangle by the origin's screen position makes the two
        // comparable.
        POINT origin{0, 0};
        ClientToScreen(hMain, &origin);
        OffsetRect(&rc, origin.x, origin.y);
        ExpectRect((*main)["client"], rc);

        const e2e::Json& menu = (*main)["menu"];
        ASSERT_EQ(menu.size(), 2u);
        // Menu text comes back with the ampersand that marks its mnemonic.
        EXPECT_EQ(menu[0]["text"].AsString(), "&File");
        const e2e::Json& file = menu[0]["items"];
        ASSERT_EQ(file.size(), 3u);
        EXPECT_EQ(file[0]["text"].AsString(), "&Open");
        EXPECT_EQ(file[0]["id"].AsInt(), kOpen);
        EXPECT_TRUE(file[0]["checked"].AsBool());
        EXPECT_FALSE(file[0]["grayed"].AsBool());
        EXPECT_TRUE(file[1]["separator"].AsBool());
        EXPECT_EQ(file[2]["id"].AsInt(), kExit);
        EXPECT_TRUE(file[2]["grayed"].AsBool());
        EXPECT_FALSE(file[2]["checked"].AsBool());
        const e2e::Json& bold = menu[1]["items"][0];
        EXPECT_EQ(bold["id"].AsInt(), kBold);
        EXPECT_TRUE(bold["disabled"].AsBool());
        EXPECT_FALSE(bold["grayed"].AsBool());

        const e2e::Json& children = (*main)["children"];
        ASSERT_EQ(children.size(), 1u);
        const e2e::Json& child = children[0];
        EXPECT_EQ(child["hwnd"].AsInt(), hChild);
        EXPECT_EQ(child["id"].AsInt(), 7);
        // The window text holds é as the single byte E9; the JSON carries it as UTF-8, C3 A9. The
        // tab is escaped on the way out and restored by the parser.
        EXPECT_EQ(child["text"].AsString(), "Caf\xC3\xA9\tline");
        EXPECT_TRUE(child["focus"].AsBool());
        EXPECT_TRUE(child["menu"].IsNull());
        GetWindowRect(hChild, &rc);
        ExpectRect(child["rect"], rc);

        PostQuitMessage(0);
      });
}

// A popup's state carries its item count in the high byte, where 8 to 15
// items would read as a separator.
TEST(ProbeTree, PopupsOfAnySizeShowTheirItems) {
  // MF_SEPARATOR is 0x0800. Eight items give 0x0800 and fifteen 0x0F00, which both contain that
  // bit; so does 40, as 0x2800. Seven and 16 lie just outside the range and leave it clear.
  const int aSizes[] = {1, 7, 8, 9, 15, 16, 40};
  wpl::headless::Run(wpl::headless::MessageLoop, [&](wpl::headless::Driver& d) {
    RegisterPlainClass("TreeMenus");
    HMENU hBar = CreateMenu();
    for (int n : aSizes) {
      HMENU hPopup = CreatePopupMenu();
      for (int i = 0; i < n; ++i)
        AppendMenu(hPopup, MF_STRING, WORD(1000 + i),
                   ("Item " + std::to_string(i)).c_str());
      AppendMenu(hBar, MF_POPUP, hPopup,
                 ("Popup " + std::to_string(n)).c_str());
    }
    HWND hMain = CreateWindow("TreeMenus", "Menus", WS_OVERLAPPEDWINDOW, 0, 0,
                              600, 300, 0, hBar, 1, nullptr);
    ShowWindow(hMain, SW_SHOWNORMAL);
    d.Settle();

    std::optional<e2e::Json> tree = e2e::Json::Parse(wpl::WindowTreeJson());
    ASSERT_TRUE(tree);
    const e2e::Json* main = nullptr;
    for (const e2e::Json& w : (*tree)["windows"].Items())
      if (w["hwnd"].AsInt() == hMain) main = &w;
    ASSERT_TRUE(main);
    const e2e::Json& menu = (*main)["menu"];
    ASSERT_EQ(menu.size(), std::size(aSizes));
    for (size_t k = 0; k < std::size(aSizes); ++k) {
      const int n = aSizes[k];
      EXPECT_FALSE(menu[k]["separator"].AsBool()) << n << " items";
      EXPECT_EQ(menu[k]["text"].AsString(), "Popup " + std::to_string(n));
      const e2e::Json& items = menu[k]["items"];
      ASSERT_EQ(items.size(), size_t(n)) << n << " items";
      // The last item shows that the list is neither cut short nor shifted: with 40 items it is
      // "Item 39" with id 1039.
      EXPECT_EQ(items[n - 1]["text"].AsString(),
                "Item " + std::to_string(n - 1));
      EXPECT_EQ(items[n - 1]["id"].AsInt(), 1000 + n - 1);
    }
    PostQuitMessage(0);
  });
}

TEST(ProbeTree, JsonStringEscapes) {
  EXPECT_EQ(wpl::JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(wpl::JsonString("\x01\n\x7F"), "\"\\u0001\\u000a\\u007f\"");
  EXPECT_EQ(wpl::JsonString("\x80\xE9"), "\"\xE2\x82\xAC\xC3\xA9\"");
  EXPECT_EQ(wpl::JsonString(""), "\"\"");
}

}  // namespace
