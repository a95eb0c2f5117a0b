// System metrics and colours.  The sizes of the non-client parts follow the
// system font, so that captions and menu bars hold one line of it.
#include "gdi/gdi_internal.h"
#include "user/core/desktop.h"
#include "windows.h"

int GetSystemMetrics(int nIndex) {
  const wpl::gdi::FontMetrics& font = wpl::gdi::SystemFontMetrics();
  const int cxScreen =
      wpl::user::DesktopOpen() ? wpl::user::Backend().Width() : 0;
  const int cyScreen =
      wpl::user::DesktopOpen() ? wpl::user::Backend().Height() : 0;
  const int cyCaption = font.cyCell + 4;  // with the line below it
  const int cxSize = cyCaption - 1;       // caption boxes are square
  const int cxFrame = 4;
  const int cxScroll = 17;
  switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return cxScreen;
    case SM_CYSCREEN:
      return cyScreen;
    case SM_CYFULLSCREEN:
      return cyScreen - cyCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return cxScroll;
    case SM_CYCAPTION:
      return cyCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
      return cxFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:  // one row of the menu bar, without the line below
      return font.cyCell + 2;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return cxSize;
    case SM_CXMIN:
    case SM_CXMINTRACK:  // the caption boxes and a little of the title
      return 3 * cxSize + 2 * cxFrame + 4 * font.cxCell;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return cyCaption + 2 * cxFrame;
    case SM_MOUSEPRESENT:
      return 1;
    case SM_CYKANJIWINDOW:
    case SM_DEBUG:
    case SM_SWAPBUTTON:
    default:
      return 0;
  }
}

DWORD GetSysColor(int nIndex) {
  switch (nIndex) {
    case COLOR_SCROLLBAR:
      return RGB(192, 192, 192);
    case COLOR_BACKGROUND:
      return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION:
      return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION:
    case COLOR_MENU:
    case COLOR_WINDOW:
    case COLOR_INACTIVEBORDER:
      return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
      return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT:
      return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER:
      return RGB(192, 192, 192);
    case COLOR_APPWORKSPACE:
      return RGB(255, 255, 232);
    default:
      return 0;
  }
}
