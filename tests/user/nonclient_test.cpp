// The non-client area: what a point hits, moving and sizing with the mouse
// and the keyboard, minimizing, maximizing and restoring, closing, and the
// look of active and inactive captions.
#include "gdi/gdi_internal.h"
#include "test_windows.h"
#include "user/core/nonclient.h"
#include "user/core/window_internal.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace usertest;
using wpl::headless::Driver;

namespace {

// WS_VISIBLE shows the window as it is created, so the tests need no ShowWindow call before they
// click on it or read its pixels.
constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

// The members are read from the system when an object is made, which each test here does inside
// its script. Points are built from them so that they keep landing in the right box or bar if a
// frame or box changes size.
struct Metrics {
  int f = GetSystemMetrics(SM_CXFRAME);
  int caption = GetSystemMetrics(SM_CYCAPTION);
  int box = GetSystemMetrics(SM_CXSIZE);
  int vscroll = GetSystemMetrics(SM_CXVSCROLL);
};

// The rectangle is in screen coordinates, with right and bottom one past the last pixel. The
// window must still exist, because only GetWindowRect fills rc.
RECT WindowRect(HWND hwnd) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  return rc;
}

TEST(NonClient, HitTestCodes) {
  RunScript([](Driver&) {
    const Metrics m;
    // 100,100 .. 400,300, with a vertical scroll bar.
    HWND hwnd =
        MakeWindow("Test", "W", kOverlapped | WS_VSCROLL, 100, 100, 300, 200);
    // A popup with a plain border has no sizing frame, so its edge column, x = 500, has to answer
    // HTBORDER instead of a sizing code.
    HWND bordered = MakeWindow("Test", "", WS_POPUP | WS_BORDER | WS_VISIBLE,
                               500, 100, 100, 100);
    const int top = 100 + m.f;  // the caption's top row
    struct Case {
      HWND hwnd;
      int x, y;
      int want;
    };
    // The window covers x from 100 to 399, so 398 is still on the right frame and 99 is just
    // outside. The boxes are counted from the right: 400 - f - 2 is in the zoom box, and one box
    // width and a pixel further left is in the reduce box. The corner zones reach along the edges,
    // so a point on the top edge one caption height from the left is still HTTOPLEFT.
    const Case cases[] = {
        {hwnd, 250, top + 5, HTCAPTION},
        {hwnd, 100 + m.f + 2, top + 5, HTSYSMENU},
        {hwnd, 400 - m.f - 2, top + 5, HTZOOM},
        {hwnd, 400 - m.f - m.box - 3, top + 5, HTREDUCE},
        {hwnd, 250, 200, HTCLIENT},
        {hwnd, 400 - m.f - 2, 200, HTVSCROLL},
        {hwnd, 101, 200, HTLEFT},
        {hwnd, 398, 200, HTRIGHT},
        {hwnd, 250, 101, HTTOP},
        {hwnd, 250, 298, HTBOTTOM},
        {hwnd, 101, 101, HTTOPLEFT},
        {hwnd, 102, 298, HTBOTTOMLEFT},
        {hwnd, 398, 102, HTTOPRIGHT},
        {hwnd, 398, 298, HTBOTTOMRIGHT},
        {hwnd, 100 + m.caption, 101, HTTOPLEFT},  // the corner zone
        {hwnd, 99, 200, HTNOWHERE},
        {bordered, 500, 150, HTBORDER},
        {bordered, 550, 150, HTCLIENT},
    };
    for (const Case& c : cases) {
      // WM_NCHITTEST takes the point in screen coordinates, x in the low word and y in the high
      // word. Sent directly, it returns the window's answer without moving the mouse.
      EXPECT_EQ(SendMessage(c.hwnd, WM_NCHITTEST, 0, MAKELONG(c.x, c.y)),
                c.want)
          << c.x << "," << c.y;
    }
  });
}

TEST(NonClient, DraggingTheCaptionMovesTheWindow) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 100, 300, 200);
    d.Settle();
    // Creating the window also logs messages. Clearing the log after Settle leaves only those of
    // the drag to be counted.
    g_log.clear();
    // The window moves by the distance between press and release: 50 across and 60 down take the
    // corner from 100,100 to 150,160.
    d.Drag(250, 110, 300, 170);
    const RECT rc = WindowRect(hwnd);
    EXPECT_EQ(rc.left, 150);
    EXPECT_EQ(rc.top, 160);
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(EntriesOf(hwnd, WM_MOVE).size(), 1u) << "once, when let go";
    EXPECT_TRUE(EntriesOf(hwnd, WM_SIZE).empty());
    EXPECT_EQ(GetCapture(), 0);
  });
}

TEST(NonClient, DraggingTheFrameSizesTheWindow) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 100, 300, 200);
    d.Settle();
    g_log.clear();
    // The corner is held 2 pixels inside the window's edges, and that offset is kept: 398 to 448
    // moves the right edge from 400 to 450, and 298 to 338 moves the bottom from 300 to 340.
    d.Drag(398, 298, 448, 338);  // the bottom right corner
    RECT rc = WindowRect(hwnd);
    EXPECT_EQ(rc.right, 450);
    EXPECT_EQ(rc.bottom, 340);
    const auto sizes = EntriesOf(hwnd, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    RECT client;
    GetClientRect(hwnd, &client);
    // WM_SIZE carries the size of the client area, not that of the window.
    EXPECT_EQ(sizes[0].lParam, MAKELONG(client.right, client.bottom));
    EXPECT_EQ(EntriesOf(hwnd, WM_PAINT).size(), 1u) << "repainted";
    // Not smaller than the smallest size a window can be dragged to.
    d.Drag(101, 200, 440, 200);  // the left edge, past the right one
    // The drag of 339 pixels would put the left edge at 439 and leave a width of 11. The limit has
    // to stop the left edge, the one being dragged, while the right one stays at 450.
    rc = WindowRect(hwnd);
    EXPECT_EQ(rc.right, 450);
    EXPECT_EQ(rc.right - rc.left, GetSystemMetrics(SM_CXMINTRACK));
  });
}

TEST(NonClient, MovingAndSizingFromTheKeyboard) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 100, 300, 200);
    d.Settle();
    const int step = wpl::gdi::SystemFontMetrics().cxCell;  // one key press
    // The command is posted because moving by keyboard runs a loop of its own until Enter or Esc.
    // A sent command would not return in time for the keys below to be pressed.
    PostMessage(hwnd, WM_SYSCOMMAND, SC_MOVE, 0);
    d.Settle();
    d.Key(VK_RIGHT);
    d.Key(VK_DOWN);
    d.Key(VK_RETURN);
    RECT rc = WindowRect(hwnd);
    EXPECT_EQ(rc.left, 100 + step);
    EXPECT_EQ(rc.top, 100 + step);
    // Esc leaves the window where it was.
    PostMessage(hwnd, WM_SYSCOMMAND, SC_SIZE, 0);
    d.Settle();
    d.Key(VK_RIGHT);  // picks the right edge
    d.Key(VK_RIGHT);
    d.Key(VK_ESCAPE);
    const RECT same = WindowRect(hwnd);
    EXPECT_TRUE(EqualRect(&rc, &same));
    PostMessage(hwnd, WM_SYSCOMMAND, SC_SIZE, 0);
    d.Settle();
    d.Key(VK_RIGHT);
    d.Key(VK_RIGHT);
    d.Key(VK_RETURN);
    // Two presses give one step, since the first only picks the edge. rc still holds the place
    // after the move, which the cancelled sizing left alone.
    EXPECT_EQ(WindowRect(hwnd).right, rc.right + step);
  });
}

TEST(NonClient, MinimizeToAnIconAndRestore) {
  RunScript([](Driver& d) {
    const Metrics m;
    HWND hwnd = MakeWindow("Test", "Iconic", kOverlapped, 100, 100, 300, 200);
    HWND other = MakeWindow("Test", "Other", kOverlapped, 500, 100, 300, 200);
    // The window created last would otherwise be the active one. Starting with this one active
    // makes the later check on the other window show a real change of activation.
    SetActiveWindow(hwnd);
    d.Settle();
    const RECT normal = WindowRect(hwnd);
    g_log.clear();
    d.Click(400 - m.f - m.box - 3, 100 + m.f + 5);  // the minimize box
    EXPECT_TRUE(IsIconic(hwnd));
    const auto sizes = EntriesOf(hwnd, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZEICONIC);
    const RECT icon = WindowRect(hwnd);
    EXPECT_EQ(icon.bottom, GetSystemMetrics(SM_CYSCREEN) - 4) << "bottom row";
    EXPECT_LT(icon.right - icon.left, 100);
    EXPECT_EQ(GetActiveWindow(), other) << "the next window takes over";
    // An icon still counts as a visible window; minimizing does not hide it.
    EXPECT_TRUE(IsWindowVisible(hwnd));
    // A double click on the icon opens it again, where it was.
    g_log.clear();
    d.DoubleClick((icon.left + icon.right) / 2, icon.top + 10);
    EXPECT_FALSE(IsIconic(hwnd));
    const RECT reopened = WindowRect(hwnd);
    EXPECT_TRUE(EqualRect(&normal, &reopened));
    EXPECT_EQ(EntriesOf(hwnd, WM_QUERYOPEN).size(), 1u);
    ASSERT_FALSE(EntriesOf(hwnd, WM_SIZE).empty());
    // Opening may send more than one WM_SIZE, so only the last, which gives the final state, is
    // checked.
    EXPECT_EQ(EntriesOf(hwnd, WM_SIZE).back().wParam, SIZENORMAL);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
  });
}

// An icon's title is shown whole: word-wrapped to the icon's place, a word
// too long for a line broken, the window as tall as its lines need.
TEST(NonClient, IconTitlesAreShownWhole) {
  // The expected lines fit a place 11 characters wide. "Orvane Test" fills it exactly, "An item
  // with" would need 12 and so wraps, and the 20 letters of the single long word split into 11 and
  // 9.
  const struct {
    const char* title;
    std::vector<std::string> lines;
  } cases[] = {
      {"Orvane Test Application", {"Orvane Test", "Application"}},
      {"IBM Host Session", {"IBM Host", "Session"}},
      {"Notes", {"Notes"}},
      {"Supercalifragilistic", {"Supercalifr", "agilistic"}},
      {"An item with a long title: three lines",
       {"An item", "with a long", "title:", "three lines"}},
      {"", {}},
  };
  RunScript([&](Driver& d) {
    const wpl::gdi::FontMetrics& font = wpl::gdi::SystemFontMetrics();
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    // An icon's window has room for at least two title lines. Titles of none, one or two lines all
    // give this height, and the four-line title makes it two cells taller.
    const int cySlot = 2 + cyIcon + 2 + 2 * font.cyCell;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.title);
      HWND hwnd = MakeWindow("Test", c.title, kOverlapped, 100, 100, 300, 200);
      ShowWindow(hwnd, SW_SHOWMINIMIZED);
      d.Settle();
      EXPECT_EQ(wpl::user::IconTitleLines(c.title), c.lines);
      const RECT rc = WindowRect(hwnd);
      const int lines = static_cast<int>(c.lines.size());
      EXPECT_EQ(rc.bottom, GetSystemMetrics(SM_CYSCREEN) - 4);
      EXPECT_EQ(rc.bottom - rc.top,
                std::max(cySlot, 2 + cyIcon + 2 + lines * font.cyCell));
      // Each line's text is drawn in the caption colour on its label.
      const COLORREF ink = GetSysColor(COLOR_CAPTIONTEXT);
      for (int i = 0; i < lines; ++i) {
        const int top = rc.top + 2 + cyIcon + 2 + i * font.cyCell;
        const int cxLine = static_cast<int>(c.lines[i].size()) * font.cxCell;
        const int mid = (rc.left + rc.right) / 2;
        // Each line is centred, and its width is its character count times the cell width. The
        // extra pixel makes up for halving an odd width: 77 gives 38 on each side, and 1 more
        // covers all 77.
        const RECT inside{mid - cxLine / 2, top, mid + cxLine / 2 + 1,
                          top + font.cyCell};
        // The band is the full width of the window for the same line. Equal counts in both
        // rectangles prove that no ink lies outside the centred text.
        const RECT band{rc.left, top, rc.right, top + font.cyCell};
        const int inkInside = d.CountPixels(inside, ink);
        EXPECT_GT(inkInside, 0) << "line " << i;
        EXPECT_EQ(d.CountPixels(band, ink), inkInside) << "line " << i;
      }
      // Only one icon is on the screen at a time, so the next case's place and pixels are not
      // affected by this one.
      DestroyWindow(hwnd);
      d.Settle();
    }
  });
}

TEST(NonClient, AnIconFollowsItsTitle) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "Short", kOverlapped, 100, 100, 300, 200);
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    d.Settle();
    const RECT before = WindowRect(hwnd);
    // At 11 characters a line this title takes four lines, more than the two that there is always
    // room for. A two-line title would leave the height unchanged. The window has to grow upwards,
    // its bottom and left edges staying put.
    SetWindowText(hwnd, "A title that needs three lines or more");
    d.Settle();
    const RECT after = WindowRect(hwnd);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(after.left, before.left);
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
  });
}

TEST(NonClient, AWindowMayRefuseToOpen) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 100, 300, 200);
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    d.Settle();
    // A value returned here is the window's answer, and nullopt leaves the message to its usual
    // handling. Answering WM_QUERYOPEN with 0 refuses to open the icon.
    g_handler = [](HWND, unsigned msg, WORD, LONG) -> std::optional<LONG> {
      if (msg == WM_QUERYOPEN) return 0;
      return std::nullopt;
    };
    SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(IsIconic(hwnd));
  });
}

TEST(NonClient, MaximizeFillsTheScreenAndRestoreReturns) {
  RunScript([](Driver& d) {
    const Metrics m;
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 100, 300, 200);
    d.Settle();
    const RECT normal = WindowRect(hwnd);
    g_log.clear();
    const POINT zoom{400 - m.f - 2, 100 + m.f + 5};
    d.Click(zoom.x, zoom.y);
    ASSERT_TRUE(IsZoomed(hwnd));
    RECT client;
    GetClientRect(hwnd, &client);
    POINT org{0, 0};
    ClientToScreen(hwnd, &org);
    // The window is larger than the screen, so that its client area spans the full width. With the
    // top frame above the screen, the caption starts at row 0 and the client area right below it.
    EXPECT_EQ(org.x, 0) << "the frame lies off the screen";
    EXPECT_EQ(org.y, m.caption);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    const auto sizes = EntriesOf(hwnd, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZEFULLSCREEN);
    // The caption cannot be dragged now; the box restores.
    d.Drag(300, 5, 350, 50);
    EXPECT_TRUE(IsZoomed(hwnd));
    const RECT zoomed = WindowRect(hwnd);
    // The right edge of the window lies beyond the screen by the frame, so f is taken off before
    // stepping 2 pixels into the box.
    d.Click(zoomed.right - m.f - 2, m.caption / 2);
    EXPECT_FALSE(IsZoomed(hwnd));
    const RECT restored = WindowRect(hwnd);
    EXPECT_TRUE(EqualRect(&normal, &restored));
  });
}

TEST(NonClient, ReleasingOutsideACaptionBoxDoesNothing) {
  RunScript([](Driver& d) {
    const Metrics m;
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 100, 300, 200);
    d.Settle();
    // The press is in the zoom box and the release in the client area. A caption box acts only
    // when the button is let go over it.
    d.Drag(400 - m.f - 2, 100 + m.f + 5, 250, 200);
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_FALSE(IsIconic(hwnd));
  });
}

TEST(NonClient, WaysToClose) {
  struct Case {
    const char* name;
    void (*close)(Driver&, HWND);
  };
  // Each way runs in a session of its own, as it destroys the window. The lambdas capture nothing,
  // so they convert to plain function pointers. Alt+F4 names no window and reaches the active one,
  // the only window the test makes.
  const Case cases[] = {
      {"system command",
       [](Driver& d, HWND h) {
         PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
         d.Settle();
       }},
      {"Alt+F4", [](Driver& d, HWND) { d.KeyWith(VK_MENU, VK_F4); }},
      {"double click on the system menu box",
       [](Driver& d, HWND h) {
         const RECT rc = WindowRect(h);
         const int f = GetSystemMetrics(SM_CXFRAME);
         // The first click opens the system menu; the second one, on the
         // box again, closes the window.
         d.DoubleClick(rc.left + f + 3, rc.top + f + 3);
       }},
  };
  for (const Case& c : cases) {
    RunScript([&](Driver& d) {
      HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 100, 300, 200);
      d.Settle();
      g_log.clear();
      c.close(d, hwnd);
      EXPECT_FALSE(IsWindow(hwnd)) << c.name;
      // The handle is no longer a window by now and serves only to find its entries in the log.
      // One entry each shows that no way of closing asks or destroys twice.
      EXPECT_EQ(EntriesOf(hwnd, WM_CLOSE).size(), 1u) << c.name;
      EXPECT_EQ(EntriesOf(hwnd, WM_DESTROY).size(), 1u) << c.name;
    });
  }
}

TEST(NonClient, DisabledWindowsIgnoreSystemCommands) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 100, 300, 200);
    d.Settle();
    EnableWindow(hwnd, FALSE);
    // Both commands are sent, not posted, so they have been handled by the time the state is
    // checked.
    SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_FALSE(IsIconic(hwnd));
  });
}

TEST(NonClient, ActiveAndInactiveCaptions) {
  RunScript([](Driver& d) {
    // The windows stand side by side, at 0 to 299 and 400 to 699, so both captions can be read
    // from the screen. The second, created last, starts as the active one.
    HWND a = MakeWindow("Test", "A", kOverlapped, 0, 0, 300, 200);
    MakeWindow("Test", "B", kOverlapped, 400, 0, 300, 200);
    d.Settle();
    const int f = GetSystemMetrics(SM_CXFRAME);
    const POINT inA{100, f + 2}, inB{500, f + 2};  // left of the titles
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF inactive = GetSysColor(COLOR_INACTIVECAPTION);
    EXPECT_EQ(d.ScreenPixel(inB.x, inB.y), active);
    EXPECT_EQ(d.ScreenPixel(inA.x, inA.y), inactive);
    EXPECT_FALSE(wpl::user::IsCaptionActive(a));
    // A click in the client area is enough to activate a window, and both captions must change
    // colour: one gains the active look as the other loses it.
    d.ClickClient(a, 10, 10);
    EXPECT_EQ(d.ScreenPixel(inA.x, inA.y), active);
    EXPECT_EQ(d.ScreenPixel(inB.x, inB.y), inactive);
    // The title is drawn in the caption text colour.
    const RECT caption = wpl::user::CaptionRect(a);
    // The window's corner is at 0,0, so positions counted from the window and from the screen are
    // the same, and the rectangle needs no offset.
    const RECT onScreen{caption.left, caption.top, caption.right,
                        caption.bottom};
    EXPECT_GT(d.CountPixels(onScreen, GetSysColor(COLOR_CAPTIONTEXT)), 10);
  });
}

}  // namespace
