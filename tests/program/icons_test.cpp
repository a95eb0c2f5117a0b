// Each window class shows its own icon when its window is minimized: the
// main window "czar", a viewer "farl", the terminal "term".
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <vector>

#include "app/globals.h"
#include "program_fixture.h"

namespace zovtest {
namespace {

constexpr int kIcon = 32;

// The icon's opaque pixels: drawn on white and on black, the pixels that
// come out the same in both.  Empty colours mark the see-through ones.
std::vector<std::optional<COLORREF>> OpaquePixels(LPCSTR pszIcon) {
  HICON hIcon = LoadIcon(hInst, pszIcon);
  EXPECT_TRUE(hIcon) << pszIcon;
  HDC hdc = CreateCompatibleDC(0);
  HBITMAP hbm = CreateBitmap(2 * kIcon, kIcon, 1, 32, nullptr);
  HANDLE hOld = SelectObject(hdc, hbm);
  PatBlt(hdc, 0, 0, kIcon, kIcon, WHITENESS);
  PatBlt(hdc, kIcon, 0, kIcon, kIcon, BLACKNESS);
  DrawIcon(hdc, 0, 0, hIcon);
  DrawIcon(hdc, kIcon, 0, hIcon);
  std::vector<std::optional<COLORREF>> pixels;
  for (int y = 0; y < kIcon; y++)
    for (int x = 0; x < kIcon; x++) {
      COLORREF cr = GetPixel(hdc, x, y);
      pixels.push_back(cr == GetPixel(hdc, kIcon + x, y)
                           ? std::optional<COLORREF>(cr)
                           : std::nullopt);
    }
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
  return pixels;
}

// Whether the icon's opaque pixels stand somewhere inside rc on the screen.
bool ShowsIcon(Driver& d, const RECT& rc,
               const std::vector<std::optional<COLORREF>>& icon) {
  for (int top = rc.top; top + kIcon <= rc.bottom; top++)
    for (int left = rc.left; left + kIcon <= rc.right; left++) {
      bool fAll = true;
      for (int i = 0; fAll && i < kIcon * kIcon; i++)
        fAll = !icon[i] ||
               d.ScreenPixel(left + i % kIcon, top + i / kIcon) == *icon[i];
      if (fAll) return true;
    }
  return false;
}

TEST(Icons, EachMinimizedWindowShowsItsClassIcon) {
  ProgramRun run(ListOf(3));
  run.dir.Write("ITEM00.TXT", "0\r\ntext\r\n");
  run.Start([](Driver& d) {
    HWND hMain = MainWindow(d);
    View(d);
    std::vector<HWND> views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    HWND hTerm = OpenTerminal(d);
    const struct {
      HWND hwnd;
      LPCSTR pszIcon;
    } aWindows[] = {{hMain, "czar"}, {views[0], "farl"}, {hTerm, "term"}};
    for (const auto& w : aWindows) {
      ShowWindow(w.hwnd, SW_MINIMIZE);
      d.Settle();
      ASSERT_TRUE(IsIconic(w.hwnd)) << w.pszIcon;
    }
    std::vector<std::optional<COLORREF>> aIcons[std::size(aWindows)];
    for (size_t i = 0; i < std::size(aWindows); i++)
      aIcons[i] = OpaquePixels(aWindows[i].pszIcon);
    for (const auto& w : aWindows) {
      RECT rc;
      GetWindowRect(w.hwnd, &rc);
      for (size_t i = 0; i < std::size(aWindows); i++)
        EXPECT_EQ(ShowsIcon(d, rc, aIcons[i]), aWindows[i].hwnd == w.hwnd)
            << w.pszIcon << " showing " << aWindows[i].pszIcon;
    }
  });
}

}  // namespace
}  // namespace zovtest
