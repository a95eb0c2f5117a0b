// Keyboard and mouse input: where it goes (focus, the window under the
// pointer, capture), what TranslateMessage makes of keys, activation by a
// click, windows that take no input, the middle button's paste and the
// wheel.
#include "test_windows.h"
#include "user/core/desktop.h"

using namespace usertest;
using wpl::headless::Driver;

namespace {

// Every top-level window made with this style is shown as it is created, and showing it activates
// it. So where a test makes several, the last one made starts out active and on top, and the tests
// rely on that order.
constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

// Driver::Click and Driver::Wheel take screen coordinates, while the tests think in client ones.
// The conversion leaves out the caption and frame, whose sizes the tests therefore never have to
// spell out. Negative x or y gives a point left of or above the client area.
POINT ScreenPoint(HWND hwnd, int x, int y) {
  POINT pt{x, y};
  ClientToScreen(hwnd, &pt);
  return pt;
}

TEST(Focus, SetFocusTellsBothWindows) {
  RunScript([](Driver&) {
    HWND main = MakeWindow("Test", "Main", kOverlapped, 0, 0, 300, 200);
    HWND a =
        MakeWindow("Test", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, main, 1);
    HWND b =
        MakeWindow("Test", "", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, main, 2);
    // The children are visible from the start, but creating them does not move the focus: it is
    // still where activating the main window put it.
    ASSERT_EQ(GetFocus(), main);
    g_log.clear();
    EXPECT_EQ(SetFocus(a), main);
    EXPECT_EQ(SetFocus(b), a);
    // SetFocus returns the window that had the focus before, so setting it again on the same
    // window returns that window itself. The list below holds two pairs of messages for three
    // calls.
    EXPECT_EQ(SetFocus(b), b) << "no change, no messages";
    EXPECT_TRUE(LogMatches({{main, WM_KILLFOCUS},
                            {a, WM_SETFOCUS},
                            {a, WM_KILLFOCUS},
                            {b, WM_SETFOCUS}}));
    // Each focus message names the other window of the pair in wParam, so both are checked against
    // the one change from a to b.
    EXPECT_EQ(EntriesOf(a, WM_KILLFOCUS)[0].wParam, b) << "who gets it";
    EXPECT_EQ(EntriesOf(b, WM_SETFOCUS)[0].wParam, a) << "who had it";
    EXPECT_EQ(GetFocus(), b);
    // Disabling the focus window takes the focus away from it.
    EnableWindow(b, FALSE);
    EXPECT_NE(GetFocus(), b);
    // The return value shows where the focus went when b was disabled: to the main window, its
    // parent. Passing 0 then leaves no window with the focus.
    EXPECT_EQ(SetFocus(0), main);
    EXPECT_EQ(GetFocus(), 0);
  });
}

// Each row holds at most one key, presses and releases another, and expects exact messages in the
// focus window. The rows differ in what the display supplies: Ctrl+C must give 3 whether it
// arrives as 3 or as 'c', and Alt+F must give 'f' even when no text comes with it, so there the
// letter is made from the key code.
TEST(Keyboard, KeysBecomeCharactersAsTheKeyboardTypesThem) {
  struct Case {
    const char* name;
    WORD vkHeld;  // 0 for none
    WORD vk;
    BYTE ch;  // as the display delivers it
    // Keys pressed with Alt down, and F10 even without it, come as WM_SYSKEYDOWN. This choice also
    // decides which key-up message is expected below.
    unsigned downMsg;
    unsigned charMsg;  // 0: no character
    WORD charWant;
  };
  const Case cases[] = {
      {"letter", 0, 'A', 'a', WM_KEYDOWN, WM_CHAR, 'a'},
      {"shifted letter", VK_SHIFT, 'A', 'A', WM_KEYDOWN, WM_CHAR, 'A'},
      {"Ctrl+C as control code", VK_CONTROL, 'C', 3, WM_KEYDOWN, WM_CHAR, 3},
      {"Ctrl+C as the letter", VK_CONTROL, 'C', 'c', WM_KEYDOWN, WM_CHAR, 3},
      {"Enter", 0, VK_RETURN, 13, WM_KEYDOWN, WM_CHAR, 13},
      {"Windows-1252 byte", 0, 0xDE, 0xE9, WM_KEYDOWN, WM_CHAR, 0xE9},
      {"F1", 0, VK_F1, 0, WM_KEYDOWN, 0, 0},
      {"Alt+F", VK_MENU, 'F', 'f', WM_SYSKEYDOWN, WM_SYSCHAR, 'f'},
      {"Alt+F without text", VK_MENU, 'F', 0, WM_SYSKEYDOWN, WM_SYSCHAR, 'f'},
      {"F10", 0, VK_F10, 0, WM_SYSKEYDOWN, 0, 0},
  };
  for (const Case& c : cases) {
    // A failed ASSERT returns only from this lambda, so the remaining rows still run.
    RunScript([&](Driver& d) {
      HWND main = MakeWindow("Test", "Main", kOverlapped, 0, 0, 300, 200);
      HWND edit =
          MakeWindow("Test", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, main, 1);
      SetFocus(edit);
      d.Settle();
      // The window must not open the menus on Alt or F10 here.
      g_handler = [](HWND, unsigned msg, WORD, LONG) -> std::optional<LONG> {
        // Returning 0 keeps these two messages from the default handling, while nullopt lets the
        // others through to it. They are still logged, as the Alt+F rows expect their WM_SYSCHAR.
        if (msg == WM_SYSKEYUP || msg == WM_SYSCHAR) return 0;
        return std::nullopt;
      };
      if (c.vkHeld) d.KeyDown(c.vkHeld);
      // Cleared after the held key went down, so its press is not part of the expected list; its
      // release is, and is added last.
      g_log.clear();
      d.KeyDown(c.vk, c.ch);
      d.KeyUp(c.vk);
      if (c.vkHeld) d.KeyUp(c.vkHeld);
      const auto downs = EntriesOf(edit, c.downMsg);
      ASSERT_FALSE(downs.empty()) << c.name;
      EXPECT_EQ(downs[0].wParam, c.vk) << c.name;
      // For Alt+F the list becomes WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP for F and WM_SYSKEYUP
      // for Alt. For F1, with nothing held and no character, it is only WM_KEYDOWN and WM_KEYUP.
      std::vector<Expect> want{{edit, c.downMsg}};
      if (c.charMsg) want.push_back({edit, c.charMsg});
      const unsigned up = c.downMsg == WM_KEYDOWN ? WM_KEYUP : WM_SYSKEYUP;
      want.push_back({edit, up});
      if (c.vkHeld) {
        const unsigned heldUp = c.vkHeld == VK_MENU ? WM_SYSKEYUP : WM_KEYUP;
        want.push_back({edit, heldUp});
      }
      EXPECT_TRUE(LogMatches(want)) << c.name;
      if (c.charMsg) {
        EXPECT_EQ(EntriesOf(edit, c.charMsg)[0].wParam, c.charWant) << c.name;
      }
      // Keys go to the window with the focus, not to the active window that contains it.
      EXPECT_TRUE(EntriesOf(main, WM_KEYDOWN).empty()) << c.name;
    });
  }
}

TEST(Keyboard, KeyStateFollowsTheKeys) {
  RunScript([](Driver& d) {
    MakeWindow("Test", "Main", kOverlapped, 0, 0, 300, 200);
    d.Settle();
    // GetKeyState sets the top bit while a key is down, which makes the result negative; the
    // lowest bit is the toggle state.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    d.KeyDown(VK_CONTROL);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    d.KeyUp(VK_CONTROL);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    // Compared with its own earlier value, so the test does not depend on whether Caps Lock
    // started on or off.
    const int before = GetKeyState(VK_CAPITAL) & 1;
    d.Key(VK_CAPITAL);
    EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, before) << "a toggle key";
  });
}

TEST(Keyboard, TypedTextArrivesAsCharacters) {
  RunScript([](Driver& d) {
    HWND main = MakeWindow("Test", "Main", kOverlapped, 0, 0, 300, 200);
    d.Settle();
    g_log.clear();
    d.Type("Hi, 42!\r");
    std::string typed;
    for (const Logged& l : EntriesOf(main, WM_CHAR)) typed += char(l.wParam);
    EXPECT_EQ(typed, "Hi, 42!\r");
  });
}

TEST(Keyboard, AltEscAndAltTabGoThroughTheWindows) {
  RunScript([](Driver& d) {
    HWND a = MakeWindow("Test", "A", kOverlapped, 0, 0, 200, 100);
    HWND b = MakeWindow("Test", "B", kOverlapped, 50, 50, 200, 100);
    HWND c = MakeWindow("Test", "C", kOverlapped, 100, 100, 200, 100);
    d.Settle();
    ASSERT_EQ(GetActiveWindow(), c);
    // The windows start as C, B, A from top to bottom. Alt+Esc puts C at the bottom, giving B, A,
    // C with B active, so C has no next window.
    d.KeyWith(VK_MENU, VK_ESCAPE, 0x1B);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), 0) << "sent to the bottom";
    d.KeyWith(VK_MENU, VK_TAB, '\t');
    EXPECT_EQ(GetActiveWindow(), a);
    // Backwards: the bottom window comes forward.
    d.KeyDown(VK_SHIFT);
    // KeyWith holds only one key, Alt, so Shift is pressed before it and released after it.
    d.KeyWith(VK_MENU, VK_ESCAPE, 0x1B);
    d.KeyUp(VK_SHIFT);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(wpl::user::BeepCount(), 0) << "the keys are no menu mnemonics";
  });
}

TEST(Mouse, ClickInTheClientArea) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 50, 50, 300, 200);
    d.Settle();
    g_log.clear();
    d.ClickClient(hwnd, 17, 23);
    EXPECT_TRUE(LogMatches({{hwnd, WM_LBUTTONDOWN}, {hwnd, WM_LBUTTONUP}}));
    const Logged down = EntriesOf(hwnd, WM_LBUTTONDOWN)[0];
    EXPECT_EQ(down.lParam, MAKELONG(17, 23));
    EXPECT_EQ(down.wParam & MK_LBUTTON, MK_LBUTTON);
    // The button flags give the state after the event: set in the press, already clear in the
    // release.
    EXPECT_EQ(EntriesOf(hwnd, WM_LBUTTONUP)[0].wParam & MK_LBUTTON, 0);
    POINT pt;
    GetCursorPos(&pt);
    const POINT want = ScreenPoint(hwnd, 17, 23);
    // Folds both coordinates into one number so that one comparison covers them: 70 and 90 give
    // 700090. This stays unambiguous while y is between 0 and 9999.
    EXPECT_EQ(pt.x * 10000 + pt.y, want.x * 10000 + want.y);
    // A second click at once is a double click for a CS_DBLCLKS class.
    d.ClickClient(hwnd, 18, 23);
    // The second click lies one pixel from the first, so a small movement must not spoil the
    // double click. The log is not cleared from here on, so the later count of 1 still means this
    // one.
    EXPECT_EQ(EntriesOf(hwnd, WM_LBUTTONDBLCLK).size(), 1u);
    d.AdvanceClock(1000);
    d.ClickClient(hwnd, 18, 23);
    EXPECT_EQ(EntriesOf(hwnd, WM_LBUTTONDBLCLK).size(), 1u) << "too late";
  });
}

TEST(Mouse, ClicksGoToTheTopmostWindowAndActivateIt) {
  struct Case {
    const char* name;
    bool fCaption;  // on the caption rather than the client area
  };
  for (const Case c : {Case{"client", false}, Case{"caption", true}}) {
    RunScript([&](Driver& d) {
      HWND below = MakeWindow("Test", "Below", kOverlapped, 0, 0, 300, 200);
      // The windows overlap only from 200 to 300 across and 100 to 200 down. Both click points lie
      // outside that part, on the lower window itself.
      HWND above = MakeWindow("Test", "Above", kOverlapped, 200, 100, 300, 200);
      d.Settle();
      ASSERT_EQ(GetActiveWindow(), above);
      g_log.clear();
      RECT rc;
      GetWindowRect(below, &rc);
      if (c.fCaption) {
        d.Click(rc.left + 100, rc.top + 10);
      } else {
        d.ClickClient(below, 20, 40);
      }
      EXPECT_EQ(GetActiveWindow(), below) << c.name;
      // The desktop's first child is the topmost window, so this checks the stacking order apart
      // from the activation.
      EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), below) << c.name;
      EXPECT_EQ(GetFocus(), below) << c.name;
      const auto act = EntriesOf(below, WM_ACTIVATE);
      ASSERT_EQ(act.size(), 1u) << c.name;
      EXPECT_EQ(act[0].wParam, WA_CLICKACTIVE) << c.name;
      // The low word of lParam is the other window of the change, here the one losing activation.
      EXPECT_EQ(LOWORD(act[0].lParam), above) << c.name;
      EXPECT_EQ(EntriesOf(above, WM_ACTIVATE)[0].wParam, WA_INACTIVE);
      // A press on the caption is a non-client message, so the client-area message must be missing
      // there although the window is activated all the same.
      EXPECT_EQ(EntriesOf(below, WM_LBUTTONDOWN).size(), c.fCaption ? 0u : 1u)
          << c.name;
    });
  }
}

TEST(Mouse, CaptureTakesTheMouseWhereverItIs) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 100, 200, 100);
    d.Settle();
    SetCapture(hwnd);
    EXPECT_EQ(GetCapture(), hwnd);
    g_log.clear();
    const POINT org = ScreenPoint(hwnd, 0, 0);
    // This point is outside the window, up and to the left of its client area, so only the capture
    // can bring the click there.
    d.Click(org.x - 30, org.y - 40);
    const auto downs = EntriesOf(hwnd, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    // Client coordinates are signed 16-bit halves. Without the cast, -30 would read as 65506 and
    // -40 as 65496.
    EXPECT_EQ(static_cast<short>(LOWORD(downs[0].lParam)), -30);
    EXPECT_EQ(static_cast<short>(HIWORD(downs[0].lParam)), -40);
    ReleaseCapture();
    g_log.clear();
    d.Click(org.x - 30, org.y - 40);
    EXPECT_TRUE(EntriesOf(hwnd, WM_LBUTTONDOWN).empty());
  });
}

TEST(Mouse, DisabledWindowsGetNoInput) {
  RunScript([](Driver& d) {
    HWND owner = MakeWindow("Test", "Owner", kOverlapped, 0, 0, 300, 200);
    HWND child =
        MakeWindow("Test", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, owner, 1);
    // Made without WS_VISIBLE, so that the owner can be disabled before the dialog is shown and
    // activated. It stands to the right of the owner and covers none of it.
    HWND dialog = MakeWindow("Test", "Dialog", WS_POPUP | WS_CAPTION, 350, 0,
                             200, 100, owner);
    // As a modal dialog does: the owner is disabled, the dialog active.
    EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    d.Settle();
    ASSERT_EQ(GetActiveWindow(), dialog);
    g_log.clear();
    d.ClickClient(owner, 100, 100);
    // The child itself is still enabled; it gets nothing because its parent is disabled.
    d.ClickClient(child, 5, 5);
    d.Key('A', 'a');
    EXPECT_TRUE(MessagesOf(owner).empty());
    EXPECT_TRUE(MessagesOf(child).empty());
    EXPECT_EQ(GetActiveWindow(), dialog) << "the dialog stays in front";
    EXPECT_EQ(EntriesOf(dialog, WM_CHAR).size(), 1u);
    // A disabled control hands its clicks to the parent.
    EnableWindow(owner, TRUE);
    EnableWindow(child, FALSE);
    g_log.clear();
    d.ClickClient(child, 5, 5);
    EXPECT_TRUE(EntriesOf(child, WM_LBUTTONDOWN).empty());
    const auto downs = EntriesOf(owner, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    // The click is translated for the parent: the child sits at 10,10 in the owner's client area
    // and has no border, so 5,5 in it is 15,15 there.
    EXPECT_EQ(downs[0].lParam, MAKELONG(15, 15));
  });
}

// What a paste typed: the characters and the keys that brought them, with
// the time of each character.
struct Typed {
  std::string chars;
  std::vector<WORD> keys;
  std::vector<DWORD> times;
};

// Reads everything logged since the last clear, so a test clears the log before each paste. Keys
// and characters are gathered separately, each in order of arrival.
Typed TypedInto(HWND hwnd) {
  Typed t;
  for (const Logged& e : EntriesOf(hwnd, WM_KEYDOWN))
    t.keys.push_back(e.wParam);
  for (const Logged& e : EntriesOf(hwnd, WM_CHAR)) {
    t.chars.push_back(static_cast<char>(e.wParam));
  }
  return t;
}

TEST(MiddleButton, TypesTheHostTextIntoTheFocusOneCharacterAtATime) {
  std::vector<DWORD> times;
  RunScript([&](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 50, 50, 300, 200);
    HWND other = MakeWindow("Test", "Other", kOverlapped, 400, 50, 200, 200);
    // The other window was made last and is active, so activation is moved back. The focus and the
    // window under the pointer now differ, which is what tells the two targets apart.
    SetActiveWindow(hwnd);
    d.Settle();
    // Only watches: it always returns nullopt, so messages are handled as usual. It notes
    // characters for any window, not just the expected one.
    g_handler = [&](HWND, unsigned msg, WORD, LONG) -> std::optional<LONG> {
      if (msg == WM_CHAR) times.push_back(GetMessageTime());
      return std::nullopt;
    };
    g_log.clear();
    // Line ends become Enter, CR LF one Enter; Tab stays; Esc and the
    // other control characters are left out.
    d.SetHostClipboard("Hi (x)\n\tA\x1b!\r\nz");
    const POINT pt = ScreenPoint(other, 20, 20);
    d.Click(pt.x, pt.y, 2);
    // The rest of the text waits for the clock, which has not been moved yet.
    EXPECT_LE(TypedInto(hwnd).chars.size(), 1u) << "not all at once";
    d.AdvanceClock(1000);
    const Typed t = TypedInto(hwnd);
    // Fourteen characters become twelve: Esc is dropped and CR LF counts once, while the lone LF
    // turns into Enter.
    EXPECT_EQ(t.chars, "Hi (x)\r\tA!\rz");
    // Only letters, digits, space, Tab and Enter come with their keys:
    // '(' is no Down arrow, '!' no Page Up.
    EXPECT_EQ(t.keys,
              (std::vector<WORD>{'H', 'I', VK_SPACE, 0, 'X', 0, VK_RETURN,
                                 VK_TAB, 'A', 0, VK_RETURN, 'Z'}));
    EXPECT_TRUE(MessagesOf(other).empty())
        << "the window under the pointer gets no button and no activation";
    EXPECT_EQ(GetActiveWindow(), hwnd);
    // The handler refers to a local of this test, so it is removed before that goes away.
    g_handler = nullptr;
  });
  ASSERT_EQ(times.size(), 12u);
  // Strictly later each time: no two characters share a millisecond.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i], times[i - 1]);
}

TEST(MiddleButton, PrimarySelectionFirstAndAnyPressStopsThePaste) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 50, 50, 300, 200);
    d.Settle();
    const POINT pt = ScreenPoint(hwnd, 20, 20);

    d.SetHostClipboard("clipboard");
    d.SetHostClipboard("primary", true);
    g_log.clear();
    d.Click(pt.x, pt.y, 2);
    d.AdvanceClock(1000);
    EXPECT_EQ(TypedInto(hwnd).chars, "primary");

    // An empty primary selection counts as none. It stays empty for the rest of the test, so the
    // later pastes also come from the clipboard.
    d.SetHostClipboard("", true);
    g_log.clear();
    d.Click(pt.x, pt.y, 2);
    d.AdvanceClock(1000);
    EXPECT_EQ(TypedInto(hwnd).chars, "clipboard") << "without a selection";

    // A key of the user's own ends the paste; so does a click.
    d.SetHostClipboard("abcdefghijklmnop");
    // The unary plus turns each lambda into a plain function pointer. The two lambdas have
    // different types, and the list needs a single one.
    for (auto stop : {+[](Driver&dr, POINT) { dr.Key('Q', 'q'); },
                      +[](Driver&dr, POINT p) { dr.Click(p.x, p.y); }}) {
      g_log.clear();
      d.Click(pt.x, pt.y, 2);
      d.AdvanceClock(3);
      stop(d, pt);
      // Long enough for all sixteen letters, so a paste that had not been stopped would go past
      // the upper bound below.
      d.AdvanceClock(1000);
      const std::string typed = TypedInto(hwnd).chars;
      EXPECT_GE(typed.size(), 2u);
      // The bounds are loose because a few characters arrive before the stop, and the user's own
      // 'q' is counted too in the first round.
      EXPECT_LE(typed.size(), 6u) << typed;
    }

    // With Ctrl held the letters would be control codes: no paste.
    g_log.clear();
    d.KeyDown(VK_CONTROL);
    d.Click(pt.x, pt.y, 2);
    d.AdvanceClock(1000);
    d.KeyUp(VK_CONTROL);
    EXPECT_TRUE(EntriesOf(hwnd, WM_CHAR).empty());
  });
}

// The wheel is turned into WM_VSCROLL messages, three lines a notch, for the window under the
// pointer or the nearest one around it that has a vertical bar.
TEST(Wheel, ScrollsTheNearestWindowWithAVerticalBarByLines) {
  RunScript([](Driver& d) {
    HWND scrolled = MakeWindow("Test", "Scrolled", kOverlapped | WS_VSCROLL, 0,
                               0, 300, 200);
    HWND inner = MakeWindow("Test", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 80,
                            scrolled, 1);
    HWND plain = MakeWindow("Test", "Plain", kOverlapped, 320, 0, 200, 200);
    d.Settle();
    struct Case {
      const char* name;
      HWND hwndUnder;
      int notches;
      HWND hwndWant;
      WORD code;
      size_t lines;
    };
    const Case cases[] = {
        {"away from the user", scrolled, 1, scrolled, SB_LINEUP, 3},
        {"towards, two notches", scrolled, -2, scrolled, SB_LINEDOWN, 6},
        {"a child without a bar", inner, -1, scrolled, SB_LINEDOWN, 3},
        {"no bar anywhere", plain, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      g_log.clear();
      // The point 5,5 misses the inner child, which begins at 10,10, so the first two rows really
      // point at the scrolled window itself.
      const POINT pt = ScreenPoint(c.hwndUnder, 5, 5);
      d.Wheel(pt.x, pt.y, c.notches);
      // Window 0 stands for all windows here, so a scroll message sent to the wrong one is caught
      // as well.
      const std::vector<Logged> got = EntriesOf(0, WM_VSCROLL);
      // One SB_ENDSCROLL closes the whole turn, not each notch: two notches give 6 + 1 = 7
      // messages. With no bar to scroll there is not even that one.
      ASSERT_EQ(got.size(), c.lines ? c.lines + 1 : 0);
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].hwnd, c.hwndWant);
        // In WM_VSCROLL, 0 here means the window's own bar rather than a scroll bar control.
        EXPECT_EQ(got[i].lParam, 0);
        EXPECT_EQ(got[i].wParam, i < c.lines ? c.code : SB_ENDSCROLL);
      }
    }
    // A window that takes no input does not scroll either.
    EnableWindow(scrolled, FALSE);
    g_log.clear();
    const POINT pt = ScreenPoint(inner, 5, 5);
    // The same turn over the same child scrolled three lines above. Only the window with the bar
    // has been disabled since.
    d.Wheel(pt.x, pt.y, -1);
    EXPECT_TRUE(EntriesOf(0, WM_VSCROLL).empty());
  });
}

}  // namespace
