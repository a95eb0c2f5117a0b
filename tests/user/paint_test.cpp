// Update regions and WM_PAINT: erasing, when WM_PAINT comes, validation,
// DCs that draw at once, scrolling, and what the screen shows.
#include <cstdio>
#include <filesystem>

#include "gdi/gdi_internal.h"
#include "test_windows.h"

using namespace usertest;
using wpl::headless::Driver;

namespace {

constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Draws a black rectangle through a DC of the window's own (0: the desktop).
void FillBlack(HWND hwnd, RECT rc) {
  HDC hdc = GetDC(hwnd);
  FillRect(hdc, &rc, GetStockObject(BLACK_BRUSH));
  ReleaseDC(hwnd, hdc);
}

// A handler that paints "Hi" at (4, 4) and records what BeginPaint said.
struct Painter {
  std::vector<PAINTSTRUCT> paints;
  std::optional<LONG> operator()(HWND hwnd, unsigned msg, WORD, LONG) {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    TextOut(hdc, 4, 4, "Hi", 2);
    EndPaint(hwnd, &ps);
    paints.push_back(ps);
    return 0;
  }
};

TEST(Paint, InvalidationWithAndWithoutErase) {
  struct Case {
    const char* cls;
    BOOL bErase;
    bool fEraseSent;
    BOOL psErase;  // the program still has to erase
  };
  const Case cases[] = {
      {"Test", TRUE, true, FALSE},    // the class brush erased it
      {"Test", FALSE, false, FALSE},  // nothing to erase
      {"Plain", TRUE, true, TRUE},    // no brush: the program must erase
  };
  for (const Case& c : cases) {
    RunScript([&](Driver& d) {
      HWND hwnd = MakeWindow(c.cls, "W", kOverlapped, 0, 0, 200, 100);
      d.Settle();
      auto painter = std::make_shared<Painter>();
      g_handler = [painter](HWND h, unsigned m, WORD w, LONG l) {
        return (*painter)(h, m, w, l);
      };
      g_log.clear();
      RECT rc{10, 10, 20, 20};
      InvalidateRect(hwnd, &rc, c.bErase);
      d.Settle();
      ASSERT_EQ(painter->paints.size(), 1u) << c.cls << c.bErase;
      EXPECT_EQ(!EntriesOf(hwnd, WM_ERASEBKGND).empty(), c.fEraseSent)
          << c.cls << c.bErase;
      EXPECT_EQ(painter->paints[0].fErase, c.psErase) << c.cls << c.bErase;
      EXPECT_TRUE(EqualRect(&painter->paints[0].rcPaint, &rc));
    });
  }
}

TEST(Paint, PaintComesOnlyWhenNothingElseWaits) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    d.Settle();
    // Posted messages go before the paint.
    g_log.clear();
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessage(hwnd, WM_USER, 0, 0);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    d.Settle();
    EXPECT_TRUE(
        LogMatches({{hwnd, WM_USER}, {hwnd, WM_USER + 1}, {hwnd, WM_PAINT}}));
    // Two timers due at once; the first one's handler invalidates the
    // window, and the paint goes before the second timer.
    g_handler = [](HWND h, unsigned msg, WORD id, LONG) -> std::optional<LONG> {
      if (msg == WM_TIMER && id == 1) InvalidateRect(h, nullptr, FALSE);
      return std::nullopt;
    };
    SetTimer(hwnd, 1, 10, nullptr);
    SetTimer(hwnd, 2, 10, nullptr);
    g_log.clear();
    d.AdvanceClock(10);
    EXPECT_TRUE(
        LogMatches({{hwnd, WM_TIMER}, {hwnd, WM_PAINT}, {hwnd, WM_TIMER}}));
    const auto timers = EntriesOf(hwnd, WM_TIMER);
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].wParam, 1);
    EXPECT_EQ(timers[1].wParam, 2);
  });
}

TEST(Paint, InvalidationsGatherIntoOnePaint) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    d.Settle();
    auto painter = std::make_shared<Painter>();
    g_handler = [painter](HWND h, unsigned m, WORD w, LONG l) {
      return (*painter)(h, m, w, l);
    };
    RECT a{0, 0, 10, 10}, b{30, 20, 40, 25};
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    RECT upd;
    EXPECT_TRUE(GetUpdateRect(hwnd, &upd, FALSE));
    d.Settle();
    ASSERT_EQ(painter->paints.size(), 1u);
    const RECT want{0, 0, 40, 25};
    EXPECT_TRUE(EqualRect(&painter->paints[0].rcPaint, &want));
    EXPECT_FALSE(GetUpdateRect(hwnd, &upd, FALSE));
  });
}

TEST(Paint, ValidatedWindowsAreNotPainted) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    d.Settle();
    g_log.clear();
    InvalidateRect(hwnd, nullptr, TRUE);
    ValidateRect(hwnd, nullptr);
    d.Settle();
    EXPECT_TRUE(EntriesOf(hwnd, WM_PAINT).empty());
    // DefWindowProc validates, so one WM_PAINT is all it takes.
    InvalidateRect(hwnd, nullptr, TRUE);
    d.Settle();
    d.Settle();
    EXPECT_EQ(EntriesOf(hwnd, WM_PAINT).size(), 1u);
  });
}

TEST(Paint, HiddenWindowsWaitToBePainted) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    InvalidateRect(hwnd, nullptr, TRUE);
    d.Settle();
    EXPECT_TRUE(EntriesOf(hwnd, WM_PAINT).empty());
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    EXPECT_EQ(EntriesOf(hwnd, WM_PAINT).size(), 1u) << "UpdateWindow paints";
  });
}

TEST(Paint, GetDCDrawsOnTheScreenAtOnce) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    d.Settle();
    g_log.clear();
    HDC hdc = GetDC(hwnd);
    RECT rc{0, 0, 20, 10};
    FillRect(hdc, &rc, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 0) << "released once";
    POINT pt{5, 5};
    ClientToScreen(hwnd, &pt);
    EXPECT_EQ(d.ScreenPixel(pt.x, pt.y), kBlack);
    EXPECT_TRUE(EntriesOf(hwnd, WM_PAINT).empty());
  });
}

// The desktop is its colour until something draws on it; what is drawn
// then stays, under windows that come and go, and the rest keeps the colour.
TEST(Paint, DrawingOnTheDesktopStays) {
  RunScript([](Driver& d) {
    const COLORREF crDesktop = GetSysColor(COLOR_BACKGROUND);
    d.Settle();
    EXPECT_EQ(d.ScreenPixel(300, 300), crDesktop);
    FillBlack(0, RECT{300, 300, 320, 310});
    EXPECT_EQ(d.ScreenPixel(305, 305), kBlack);
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 250, 250, 200, 100);
    d.Settle();
    EXPECT_NE(d.ScreenPixel(305, 305), kBlack) << "under the window";
    DestroyWindow(hwnd);
    d.Settle();
    EXPECT_EQ(d.ScreenPixel(305, 305), kBlack) << "uncovered again";
    EXPECT_EQ(d.ScreenPixel(330, 305), crDesktop);
    EXPECT_EQ(d.ScreenPixel(10, 10), crDesktop);
  });
}

// A menu moves the client area down: its pixels go with it, whether the
// window keeps its size (the surface is reshaped in place) or takes a new
// one, and the client below them stays the window colour until painted.
TEST(Paint, ClientPixelsFollowTheClientAreaWhenTheFrameChanges) {
  struct Case {
    const char* name;
    int cx, cy;
  };
  for (const Case& c :
       {Case{"same size", 200, 100}, Case{"new size", 240, 140}}) {
    RunScript([&](Driver& d) {
      HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
      d.Settle();
      FillBlack(hwnd, RECT{0, 0, 10, 10});
      POINT before{0, 0};
      ClientToScreen(hwnd, &before);
      HMENU hMenu = CreateMenu();
      AppendMenu(hMenu, MF_STRING, 1, "File");
      SetMenu(hwnd, hMenu);
      MoveWindow(hwnd, 0, 0, c.cx, c.cy, TRUE);
      POINT after{0, 0};
      ClientToScreen(hwnd, &after);
      ASSERT_GT(after.y, before.y) << c.name;
      HDC hdc = GetDC(hwnd);
      for (POINT pt : {POINT{0, 0}, POINT{9, 9}})
        EXPECT_EQ(GetPixel(hdc, pt.x, pt.y), kBlack) << c.name;
      for (POINT pt : {POINT{10, 9}, POINT{9, 10}, POINT{5, 30}})
        EXPECT_EQ(GetPixel(hdc, pt.x, pt.y), kWhite) << c.name;
      ReleaseDC(hwnd, hdc);
    });
  }
}

TEST(Paint, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers) {
  RunScript([](Driver& d) {
    HWND hwnd = MakeWindow("Test", "W", kOverlapped, 0, 0, 200, 100);
    d.Settle();
    FillBlack(hwnd, RECT{0, 20, 10, 30});
    ScrollWindow(hwnd, 0, -20, nullptr, nullptr);
    RECT upd;
    ASSERT_TRUE(GetUpdateRect(hwnd, &upd, FALSE));
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(upd.top, client.bottom - 20);
    EXPECT_EQ(upd.bottom, client.bottom);
    POINT moved{5, 5}, left{5, 25};
    ClientToScreen(hwnd, &moved);
    ClientToScreen(hwnd, &left);
    EXPECT_EQ(d.ScreenPixel(moved.x, moved.y), kBlack);
    EXPECT_EQ(d.ScreenPixel(left.x, left.y), kWhite);
  });
}

TEST(Paint, ScreenshotShowsTheDrawnText) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "user_paint_text.png").string();
  RunScript([&](Driver& d) {
    g_handler = Painter();
    HWND hwnd = MakeWindow("Test", "Text", kOverlapped, 40, 30, 200, 100);
    d.Settle();
    POINT org{4, 4};
    ClientToScreen(hwnd, &org);
    const auto& font = wpl::gdi::SystemFontMetrics();
    const RECT text{org.x, org.y, org.x + 2 * font.cxCell, org.y + font.cyCell};
    const RECT after{text.right, text.top, text.right + 2 * font.cxCell,
                     text.bottom};
    EXPECT_GT(d.CountPixels(text, kBlack), 10) << "ink of \"Hi\"";
    EXPECT_EQ(d.CountPixels(after, kBlack), 0) << "nothing after it";
    ASSERT_TRUE(d.SavePng(path));
    wpl::Surface png;
    ASSERT_TRUE(wpl::gdi::ReadPng(path, png));
    int ink = 0;
    for (int y = text.top; y < text.bottom; ++y) {
      for (int x = text.left; x < text.right; ++x) {
        ink += (png.At(x, y) & 0xFFFFFF) == 0;
      }
    }
    EXPECT_EQ(ink, d.CountPixels(text, kBlack));
  });
  std::filesystem::remove(path);
}

}  // namespace
