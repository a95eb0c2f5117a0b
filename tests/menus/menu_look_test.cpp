// What an open menu looks like: the screen of the headless desktop with a
// popup open, saved as a PNG and checked pixel by pixel.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "user/menus/menu_draw.h"
#include "user/menus/menu_layout.h"
#include "user/menus/menu_table.h"

namespace {

using namespace menus_test;
using wpl::headless::Driver;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGray = RGB(128, 128, 128);

int Area(const RECT& rc) { return (rc.right - rc.left) * (rc.bottom - rc.top); }

TEST(MenuLook, OpenPopupOnTheScreen) {
  RunDesktop([](Driver& d) {
    HMENU hFile = GetSubMenu(GetMenu(g_hwnd), 0);
    // File open with "E&xit" selected.
    d.KeyWith(VK_MENU, 'F', 'f');
    d.Key(VK_UP);
    std::vector<HWND> popups = OpenPopups(d);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(d.SavePng("menu_open.png"));

    RECT rcPopup;
    GetWindowRect(popups[0], &rcPopup);
    wpl::menu::PopupLayout layout = wpl::menu::LayoutPopup(
        *wpl::menu::MenuOf(hFile), wpl::menu::SystemMenuMetrics());
    auto item = [&](int i) {
      RECT rc = layout.rcItems[static_cast<size_t>(i)];
      OffsetRect(&rc, rcPopup.left, rcPopup.top);
      return rc;
    };
    // The frame.
    EXPECT_EQ(d.ScreenPixel(rcPopup.left, rcPopup.top), kBlack);
    EXPECT_EQ(d.ScreenPixel(rcPopup.right - 1, rcPopup.bottom - 1), kBlack);
    // The selected item is inverted: mostly black, text in white.
    RECT rcExit = item(5);
    EXPECT_GT(d.CountPixels(rcExit, kBlack), Area(rcExit) * 3 / 4);
    EXPECT_GT(d.CountPixels(rcExit, kWhite), 0);
    // The others are white with black text; the grayed ones have gray text
    // and no black.
    RECT rcOpen = item(0);
    EXPECT_GT(d.CountPixels(rcOpen, kWhite), Area(rcOpen) * 3 / 4);
    EXPECT_GT(d.CountPixels(rcOpen, kBlack), 0);
    for (int i : {1, 2}) {
      EXPECT_GT(d.CountPixels(item(i), kGray), 0) << i;
      EXPECT_EQ(d.CountPixels(item(i), kBlack), 0) << i;
    }
    // The separator is a line across.
    RECT rcSep = item(3);
    int ySep = (rcSep.top + rcSep.bottom) / 2;
    EXPECT_EQ(d.CountPixels({rcSep.left, ySep, rcSep.right, ySep + 1}, kBlack),
              rcSep.right - rcSep.left);
    // The check mark of "&Open" sits in the left column.
    const wpl::menu::MenuMetrics m = wpl::menu::SystemMenuMetrics();
    RECT rcCheck{rcOpen.left, rcOpen.top,
                 rcOpen.left + wpl::menu::PopupTextOffset(m), rcOpen.bottom};
    EXPECT_GT(d.CountPixels(rcCheck, kBlack), 5);
    // "&Open" has its O underlined: a full cell-wide line below the text.
    int xText = rcOpen.left + wpl::menu::PopupTextOffset(m);
    int yLine = rcOpen.top + 1 + m.ascent + 1;
    EXPECT_EQ(
        d.CountPixels({xText, yLine, xText + m.cxChar, yLine + 1}, kBlack),
        m.cxChar);
    // The bar item of the open popup is inverted too.
    POINT file = BarItem(g_hwnd, 0);
    EXPECT_EQ(d.ScreenPixel(file.x - m.cxChar * 2 - 2, file.y), kBlack);
    d.Key(VK_ESCAPE, 0x1B);
    d.Key(VK_ESCAPE, 0x1B);
  });
}

}  // namespace
