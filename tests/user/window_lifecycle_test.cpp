// Creating, showing and destroying windows: the messages and their order,
// what CreateWindow passes in WM_CREATE, and what is left afterwards.
#include <cstring>

#include "headless_test.h"
#include "test_windows.h"
#include "user/core/window_internal.h"
#include "user/menus/menu_internal.h"
#include "wpl/linked_resources.h"

using namespace usertest;
using wpl::headless::Driver;
using wpl::headless::Outcome;

namespace {

constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW;

TEST(WindowLifecycle, CreationMessagesDependOnTheKindOfWindow) {
  // A child gets WM_SIZE and WM_MOVE at once; an overlapped window with its
  // first ShowWindow; a window created visible is shown inside CreateWindow.
  struct Case {
    const char* name;
    DWORD style;
    bool fChild;
    std::vector<unsigned> want;
  };
  // A child's WM_SIZE and WM_MOVE come before its WM_SHOWWINDOW, those of an overlapped window
  // after activation and focus. WM_PAINT is in no list because it comes through the message queue,
  // and the script compares before anything is taken from there.
  const Case cases[] = {
      {"hidden overlapped",
       kOverlapped,
       false,
       {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}},
      {"visible overlapped",
       kOverlapped | WS_VISIBLE,
       false,
       {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SHOWWINDOW, WM_NCACTIVATE,
        WM_ACTIVATE, WM_SETFOCUS, WM_SIZE, WM_MOVE}},
      {"child",
       WS_CHILD | WS_BORDER,
       true,
       {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
      {"visible child",
       WS_CHILD | WS_VISIBLE,
       true,
       {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
        WM_SHOWWINDOW}},
  };
  for (const Case& c : cases) {
    // Each case gets a desktop of its own, so no window of an earlier case is there to be
    // deactivated and add messages.
    RunScript([&](Driver&) {
      HWND parent = 0;
      if (c.fChild) {
        parent = MakeWindow("Plain", "Parent", kOverlapped, 0, 0, 300, 200);
      }
      // Drops the parent's own creation messages, since the parent's class records as well.
      g_log.clear();
      HWND hwnd = MakeWindow("Test", "W", c.style, 10, 20, 200, 100, parent, 7);
      ASSERT_NE(hwnd, 0) << c.name;
      EXPECT_EQ(MessagesOf(hwnd), c.want) << c.name;
      // The log of all windows equals that of the new one, so creating a child sends the parent
      // nothing but passing messages, if any.
      EXPECT_EQ(MessagesOf(0), c.want) << c.name << ": no other window";
    });
  }
}

TEST(WindowLifecycle, FirstShowSendsSizeAndMoveOnce) {
  RunScript([](Driver&) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 10, 20, 200, 100);
    // Leaves only what ShowWindow sends, as the window was created hidden.
    g_log.clear();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_TRUE(LogMatches({{hwnd, WM_SHOWWINDOW},
                            {hwnd, WM_NCACTIVATE},
                            {hwnd, WM_ACTIVATE},
                            {hwnd, WM_SETFOCUS},
                            {hwnd, WM_SIZE},
                            {hwnd, WM_MOVE}}));
    const auto sizes = EntriesOf(hwnd, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    RECT rc;
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(sizes[0].wParam, SIZENORMAL);
    // WM_SIZE carries the client size, not the window size: width in the low word, height in the
    // high word.
    EXPECT_EQ(sizes[0].lParam, MAKELONG(rc.right, rc.bottom));
    g_log.clear();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_TRUE(MessagesOf(hwnd).empty()) << "already shown";
  });
}

TEST(WindowLifecycle, CreateStructCarriesTheArguments) {
  RunScript([](Driver&) {
    int param = 42;
    CREATESTRUCT seen{};
    std::string name, cls;
    g_handler = [&](HWND, unsigned msg, WORD,
                    LONG lParam) -> std::optional<LONG> {
      if (msg != WM_CREATE) return std::nullopt;
      // The strings are copied while WM_CREATE is being handled, because the pointers in the
      // structure need only be good for the length of that message.
      seen = *static_cast<CREATESTRUCT*>(FARPTR(lParam));
      name = seen.lpszName;
      cls = seen.lpszClass;
      return 0;
    };
    // Plain records too, so the parent's own WM_CREATE also runs through the handler and fills
    // seen. The child is created afterwards and overwrites it, so no other window may be created
    // between the child and the checks.
    HWND parent = MakeWindow("Plain", "Parent", kOverlapped, 0, 0, 300, 200);
    HWND hwnd = CreateWindow("test", "Title", WS_CHILD, 5, 6, 70, 80, parent, 9,
                             1, &param);
    ASSERT_NE(hwnd, 0) << "class names ignore case";
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.hwndParent, parent);
    // For a child window the menu argument holds its id, which GWW_ID gives back below.
    EXPECT_EQ(seen.hMenu, 9);
    EXPECT_EQ(seen.hInstance, 1);
    // Both values are checked in one number: 5 * 1000 + 6 here, 70 * 1000 + 80 on the next line.
    EXPECT_EQ((seen.x) * 1000 + seen.y, 5006);
    EXPECT_EQ(seen.cx * 1000 + seen.cy, 70080);
    EXPECT_EQ(seen.style, static_cast<LONG>(WS_CHILD));
    EXPECT_EQ(name, "Title");
    // The structure carries the name as the caller wrote it, not the spelling "Test" that was
    // registered.
    EXPECT_EQ(cls, "test");
    EXPECT_EQ(GetWindowWord(hwnd, GWW_ID), 9);
    EXPECT_EQ(GetParent(hwnd), parent);
    EXPECT_TRUE(IsChild(parent, hwnd));
  });
}

TEST(WindowLifecycle, MinusOneFromCreateFailsTheCreation) {
  RunScript([](Driver&) {
    HWND created = 0;
    g_handler = [&](HWND hwnd, unsigned msg, WORD,
                    LONG) -> std::optional<LONG> {
      if (msg == WM_CREATE) {
        // CreateWindow answers 0 on failure, so this is the only place where the test can learn
        // the handle it checks afterwards.
        created = hwnd;
        return -1;
      }
      return std::nullopt;
    };
    EXPECT_EQ(MakeWindow("Test", "W", kOverlapped, 0, 0, 100, 100), 0);
    ASSERT_NE(created, 0);
    EXPECT_FALSE(IsWindow(created));
    // A window refused in WM_CREATE still gets WM_DESTROY and WM_NCDESTROY, so a procedure can
    // free there what it had set up earlier. WM_SIZE and WM_MOVE are not sent.
    EXPECT_TRUE(LogMatches({{created, WM_NCCREATE},
                            {created, WM_NCCALCSIZE},
                            {created, WM_CREATE},
                            {created, WM_DESTROY},
                            {created, WM_NCDESTROY}}));
  });
}

TEST(WindowLifecycle, TheClassMenuIsLoadedByName) {
  wpl::headless::Options options;
  // The menu named in the class below is loaded from resources, so this run has to be given some.
  options.resources = wpl::res::LinkedResources();
  RunScript(
      [](Driver& d) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = 1;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszMenuName = "classmenu";  // names ignore case
        wc.lpszClassName = "WithMenu";
        ASSERT_TRUE(RegisterClass(&wc));
        HWND hwnd = MakeWindow("WithMenu", "W", kOverlapped | WS_VISIBLE, 0, 0,
                               300, 200);
        const HMENU hMenu = GetMenu(hwnd);
        ASSERT_NE(hMenu, 0);
        EXPECT_EQ(GetMenuItemCount(hMenu), 2);
        // The bar lies between the caption and the client area.
        POINT org{0, 0};
        ClientToScreen(hwnd, &org);
        const int f = GetSystemMetrics(SM_CXFRAME);
        // A menu bar wraps when its items do not fit, so its height depends on the width between
        // the left and right frames: 300 less one frame on each side.
        const int bar = wpl::menu::BarHeight(hMenu, 300 - 2 * f);
        // The window's top is at 0, so the client origin's y is the sum of what lies above it:
        // frame, caption and bar.
        EXPECT_EQ(org.y, f + GetSystemMetrics(SM_CYCAPTION) + bar);
        const RECT rcBar = wpl::user::MenuBarRect(hwnd);
        EXPECT_EQ(rcBar.bottom - rcBar.top, bar);
        // A lower bound is enough to show that text was drawn; the exact count would depend on the
        // font.
        EXPECT_GT(d.CountPixels(rcBar, RGB(0, 0, 0)), 20) << "items drawn";
        // A window made with a menu of its own does not load the class's.
        HMENU mine = CreateMenu();
        // For a window that is not a child, this argument is a menu handle and not an id.
        HWND other = CreateWindow("WithMenu", "O", kOverlapped, 0, 0, 300, 200,
                                  0, mine, 1, nullptr);
        EXPECT_EQ(GetMenu(other), mine);
        // The menu goes with its window.
        DestroyWindow(hwnd);
        // Fails because DestroyWindow has already freed the menu.
        EXPECT_FALSE(DestroyMenu(hMenu));
      },
      options);
}

TEST(WindowLifecycle, RegisterClassRefusesAnotherClassOfTheSameName) {
  RunScript([](Driver&) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // Differs from the registered "Test" only in case, which does not make it another name. The
    // instance differs too, 0 here and 1 there, and that does not help either.
    wc.lpszClassName = "TEST";
    EXPECT_FALSE(RegisterClass(&wc));
    wc.lpszClassName = "Other";
    EXPECT_TRUE(RegisterClass(&wc));
    wc.lpszClassName = "";
    EXPECT_FALSE(RegisterClass(&wc));
    // An unknown class gives no window, only 0.
    EXPECT_EQ(MakeWindow("Missing", "W", kOverlapped, 0, 0, 10, 10), 0);
  });
}

TEST(WindowLifecycle, DefaultPositionsCascadeOnTheScreen) {
  RunScript([](Driver&) {
    RECT a, b;
    // CW_USEDEFAULT as x leaves both coordinates to the system, so the y of 0 is not used: the
    // second window's top is below the first one's. The size is given and is kept.
    GetWindowRect(
        MakeWindow("Test", "A", kOverlapped, CW_USEDEFAULT, 0, 300, 200), &a);
    GetWindowRect(
        MakeWindow("Test", "B", kOverlapped, CW_USEDEFAULT, 0, 300, 200), &b);
    EXPECT_GE(a.left, 0);
    EXPECT_GE(a.top, 0);
    EXPECT_GT(b.left, a.left);
    EXPECT_GT(b.top, a.top);
    EXPECT_EQ(b.right - b.left, 300);
    EXPECT_LT(b.bottom, GetSystemMetrics(SM_CYSCREEN));
  });
}

TEST(WindowLifecycle, DestroyWindowOrder) {
  // Owned windows first; WM_DESTROY parent first; WM_NCDESTROY children
  // first, as they are freed before the parent.
  RunScript([](Driver&) {
    HWND main =
        MakeWindow("Test", "Main", kOverlapped | WS_VISIBLE, 0, 0, 400, 300);
    HWND one =
        MakeWindow("Test", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, main, 1);
    HWND two =
        MakeWindow("Test", "", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, main, 2);
    // For a popup the window passed as parent becomes its owner, which the GW_OWNER check
    // confirms. It is created hidden and so does not take the activation from main.
    HWND owned = MakeWindow("Test", "Owned", WS_POPUP | WS_CAPTION, 50, 50, 100,
                            100, main);
    ASSERT_EQ(GetWindow(owned, GW_OWNER), main);
    // Puts the focus on a child, so that losing the focus and losing the activation are reported
    // to different windows.
    SetFocus(one);
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(main));
    // Deactivation and the loss of focus come before the first WM_DESTROY. The owned window is
    // gone completely before main hears of its own destruction.
    EXPECT_TRUE(LogMatches({{main, WM_NCACTIVATE},
                            {main, WM_ACTIVATE},
                            {one, WM_KILLFOCUS},
                            {owned, WM_DESTROY},
                            {owned, WM_NCDESTROY},
                            {main, WM_DESTROY},
                            {one, WM_DESTROY},
                            {two, WM_DESTROY},
                            {one, WM_NCDESTROY},
                            {two, WM_NCDESTROY},
                            {main, WM_NCDESTROY}}));
    for (HWND h : {main, one, two, owned}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_FALSE(DestroyWindow(main)) << "a stale handle";
    // The handle is stale by now: sending to it answers 0 and posting to it fails.
    EXPECT_EQ(SendMessage(main, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(main, WM_USER, 0, 0));
  });
}

TEST(WindowLifecycle, MessagesQueuedForADestroyedWindowAreDropped) {
  RunScript([](Driver& d) {
    HWND keep = MakeWindow("Test", "Keep", kOverlapped, 0, 0, 100, 100);
    HWND gone = MakeWindow("Test", "Gone", kOverlapped, 0, 0, 100, 100);
    PostMessage(gone, WM_USER, 1, 0);
    // The control: if this message arrives, the queue has been worked through, and the other one
    // is missing because its window is gone.
    PostMessage(keep, WM_USER, 2, 0);
    DestroyWindow(gone);
    g_log.clear();
    // Posted messages are delivered only once the program's loop runs, so without this both counts
    // would be 0.
    d.Settle();
    EXPECT_TRUE(EntriesOf(gone, WM_USER).empty());
    ASSERT_EQ(EntriesOf(keep, WM_USER).size(), 1u);
  });
}

TEST(WindowLifecycle, DestroyingTheActiveWindowActivatesTheNext) {
  RunScript([](Driver&) {
    HWND below =
        MakeWindow("Test", "Below", kOverlapped | WS_VISIBLE, 0, 0, 200, 200);
    HWND above =
        MakeWindow("Test", "Above", kOverlapped | WS_VISIBLE, 50, 50, 200, 200);
    // The window shown last is the active one; the rest of the test depends on that.
    ASSERT_EQ(GetActiveWindow(), above);
    DestroyWindow(above);
    EXPECT_EQ(GetActiveWindow(), below);
    // No handler is set, so DefWindowProc answers WM_ACTIVATE, and it is what gives the newly
    // active window the focus.
    EXPECT_EQ(GetFocus(), below);
    EXPECT_TRUE(wpl::user::IsCaptionActive(below));
  });
}

TEST(WindowLifecycle, WindowTextAndEnumeration) {
  RunScript([](Driver&) {
    HWND a = MakeWindow("Test", "Alpha", kOverlapped, 0, 0, 100, 100);
    HWND b = MakeWindow("Plain", "Beta", kOverlapped, 0, 0, 100, 100);
    // A null argument matches anything, so either the class or the title can be searched for
    // alone.
    EXPECT_EQ(FindWindow("test", nullptr), a);
    EXPECT_EQ(FindWindow(nullptr, "Beta"), b);
    // Both must fit the same window: "Test" is the class of a, "Beta" the title of b.
    EXPECT_EQ(FindWindow("Test", "Beta"), 0);
    SetWindowText(a, "Gamma");
    char buf[4];
    // The buffer of 4 holds three characters and the terminating zero. The length asked for below
    // is still that of the whole text.
    EXPECT_EQ(GetWindowText(a, buf, sizeof buf), 3) << "cut to the buffer";
    EXPECT_STREQ(buf, "Gam");
    EXPECT_EQ(GetWindowTextLength(a), 5);
    char cls[16];
    EXPECT_EQ(GetClassName(b, cls, sizeof cls), 5);
    EXPECT_STREQ(cls, "Plain");
    // Top-level windows in z-order, newest on top.
    HWND desk = GetDesktopWindow();
    // Top-level windows are the desktop's children, so GW_CHILD gives the topmost one.
    EXPECT_EQ(GetWindow(desk, GW_CHILD), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);
    BringWindowToTop(a);
    EXPECT_EQ(GetWindow(desk, GW_CHILD), a);
    // Children in their order of creation.
    HWND c1 = MakeWindow("Test", "", WS_CHILD, 0, 0, 10, 10, a, 1);
    // The opposite of top-level windows: a new child goes behind its older siblings, so the first
    // one made stays first.
    HWND c2 = MakeWindow("Test", "", WS_CHILD, 0, 0, 10, 10, a, 2);
    EXPECT_EQ(GetWindow(a, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    EXPECT_EQ(GetWindow(c2, GW_HWNDFIRST), c1);
  });
}

TEST(WindowLifecycle, RectanglesAndCoordinates) {
  RunScript([](Driver&) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 100, 50, 300, 200);
    RECT rw, rc;
    GetWindowRect(hwnd, &rw);
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(rw.left, 100);
    // The bottom edge is top plus height, 50 + 200.
    EXPECT_EQ(rw.bottom, 250);
    const int f = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(rc.right, 300 - 2 * f);
    // The frame is taken off at top and bottom, the caption once. The window has no menu bar to
    // subtract.
    EXPECT_EQ(rc.bottom, 200 - 2 * f - GetSystemMetrics(SM_CYCAPTION));
    POINT pt{0, 0};
    ClientToScreen(hwnd, &pt);
    EXPECT_EQ(pt.x, 100 + f);
    EXPECT_EQ(pt.y, 50 + f + GetSystemMetrics(SM_CYCAPTION));
    // Turning the point back must end at the client origin it started from.
    ScreenToClient(hwnd, &pt);
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, 0);
    MoveWindow(hwnd, 10, 10, 400, 300, TRUE);
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(rc.right, 400 - 2 * f);
  });
}

TEST(WindowLifecycle, EachRunIsItsOwnDesktop) {
  // The starting values are the opposite of what is expected, so each check fails if the program
  // never stores its handle.
  HANDLE hPrev = 99;
  HANDLE hInst = 0;
  // The program is a lambda without captures, and it can reach the test's locals only through
  // something static. The pointers are set anew in each call, as the locals are new too.
  static HANDLE* pPrev;
  static HANDLE* pInst;
  pPrev = &hPrev;
  pInst = &hInst;
  auto result = zovtest::RunHeadless(
      [](HANDLE hInstance, HANDLE hPrevInstance, LPSTR, int) -> int {
        *pPrev = hPrevInstance;
        *pInst = hInstance;
        return 7;
      },
      [](Driver& d) { EXPECT_FALSE(d.ProgramRunning()); });
  EXPECT_EQ(result.outcome, Outcome::Returned);
  EXPECT_EQ(result.exitCode, 7);
  EXPECT_EQ(hPrev, 0);
  EXPECT_NE(hInst, 0);
  // The classes of one run are gone in the next.
  RunScript([](Driver&) {});
  // Each run registers Test and Plain, and RegisterClass refuses a name already in use. A class
  // left over from the run before would therefore fail the ASSERT_TRUE in RegisterTestClasses.
  RunScript([](Driver&) {});
}

}  // namespace
