// The non-client area: where a window's frame, caption with its boxes, menu
// bar and scroll bars lie for its styles and size, what a point hits, and
// drawing them (or the icon of a minimized window) into the window surface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "user/core/wnd.h"
#include "windows.h"

namespace wpl::user {

enum class FrameKind { None, Border, Thick, Dialog };

// Rectangles in window coordinates; empty for parts the window lacks.
struct NcLayout {
  FrameKind frame = FrameKind::None;
  int cxFrame = 0;   // thickness of the frame on every side
  RECT rcCaption{};  // the caption row with its boxes, above its bottom line
  RECT rcSysBox{};
  RECT rcMinBox{};
  RECT rcMaxBox{};
  RECT rcTitle{};  // between the boxes
  RECT rcMenu{};   // with the line below it
  RECT rcVScroll{};
  RECT rcHScroll{};
  RECT rcSizeBox{};  // the corner between two scroll bars
  RECT rcClient{};
};

FrameKind FrameOf(DWORD style, bool fModalFrame);
int FrameThickness(FrameKind frame);
bool HasCaption(DWORD style);

// The layout of w at a window size of cx x cy.
NcLayout LayOut(const Wnd& w, int cx, int cy);
inline NcLayout LayOut(const Wnd& w) {
  return LayOut(w, w.Width(), w.Height());
}

// The hit-test code (HT...) of a screen point for w.
int HitTest(const Wnd& w, POINT ptScreen);

// Draws the non-client parts of w into its surface; for a minimized window,
// its icon and title.  Clears fNcDirty.
void DrawNonClient(Wnd& w);
// Draws a caption box pressed (inverted) or not, straight away.
void DrawCaptionBox(Wnd& w, int ht, bool fPressed);

// A minimized window is its place in the rows of icons at the bottom of the
// screen: the icon, and its whole title below it, word-wrapped on as many
// lines as it needs.  The place a row gives each icon (room for two lines
// of title), the icon's rectangle in it, the lines of a title and the
// height of a minimized window that shows them:
POINT IconSlotSize();
RECT IconRectInSlot();
std::vector<std::string> IconTitleLines(std::string_view title);
int IconHeight(std::string_view title);

}  // namespace wpl::user
