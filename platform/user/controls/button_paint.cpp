// How buttons look on a Windows 2 desktop: push buttons as rounded boxes
// (the default one with a thick border, inverted while pressed), check boxes
// with an X, radio buttons as circles with a dot, group boxes as a frame
// with the text in its top line, and a dotted rectangle round the text of
// the button that has the focus.
#include <algorithm>
#include <cmath>
#include <string>

#include "gdi/gdi_internal.h"
#include "user/controls/button_state.h"
#include "user/core/solid_fill.h"

namespace wpl::button {
namespace {

// Used for the text of a disabled button and for the filling of an indeterminate check box.
constexpr COLORREF kGrayText = RGB(128, 128, 128);

struct Colours {
  COLORREF bk, text, frame;
};

using user::FillSolid;
using user::FrameSolid;

// LineTo leaves out the end point, so callers pass an end one pixel past the last one they want
// drawn.
void Line(HDC hdc, int x0, int y0, int x1, int y1) {
  MoveTo(hdc, x0, y0);
  LineTo(hdc, x1, y1);
}

// A dotted rectangle: every other pixel of its outline.
void FocusRect(HDC hdc, const RECT& rc, COLORREF cr) {
  for (int x = rc.left; x < rc.right; x += 2) {
    SetPixel(hdc, x, rc.top, cr);
    SetPixel(hdc, x, rc.bottom - 1, cr);
  }
  for (int y = rc.top; y < rc.bottom; y += 2) {
    SetPixel(hdc, rc.left, y, cr);
    SetPixel(hdc, rc.right - 1, y, cr);
  }
}

// The rectangle the text takes when drawn with `format` in rc.
RECT TextRect(HDC hdc, const std::string& text, const RECT& rc, WORD format) {
  // DT_CALCRECT only measures and draws nothing, so the position is worked out here. A text 40
  // wide centred in a rectangle 100 wide starts 30 from its left. The result is centred vertically
  // whatever `format` says; GroupBox sets its own top and bottom for that reason.
  RECT rcText = rc;
  DrawText(hdc, text.c_str(), -1, &rcText, format | DT_CALCRECT);
  int cx = rcText.right - rcText.left;
  int cy = rcText.bottom - rcText.top;
  int left = rc.left;
  if (format & DT_CENTER) left = rc.left + (rc.right - rc.left - cx) / 2;
  if (format & DT_RIGHT) left = rc.right - cx;
  int top = rc.top + (rc.bottom - rc.top - cy) / 2;
  return RECT{left, top, left + cx, top + cy};
}

// With no text there is no focus rectangle either. The background must be filled beforehand, since
// the text is drawn transparently over it.
void Label(HDC hdc, const std::string& text, RECT rc, WORD format,
           const Colours& c, bool fFocus) {
  if (text.empty()) return;
  SetTextColor(hdc, c.text);
  SetBkMode(hdc, TRANSPARENT);
  DrawText(hdc, text.c_str(), -1, &rc, format);
  if (fFocus) {
    RECT rcFocus = TextRect(hdc, text, rc, format);
    // Grown by a pixel to stand clear of the letters, then cut to rc so that it does not run over
    // the button's border.
    InflateRect(&rcFocus, 1, 1);
    IntersectRect(&rcFocus, &rcFocus, &rc);
    FocusRect(hdc, rcFocus, c.text);
  }
}

void PushButton(HDC hdc, const RECT& rc, const std::string& text, bool fDefault,
                const ButtonState& state, const Colours& c) {
  HPEN hpen = CreatePen(PS_SOLID, 1, c.frame);
  HANDLE hOld = SelectObject(hdc, hpen);
  // The corners are left out, which rounds the box.
  Line(hdc, rc.left + 1, rc.top, rc.right - 1, rc.top);
  Line(hdc, rc.left + 1, rc.bottom - 1, rc.right - 1, rc.bottom - 1);
  Line(hdc, rc.left, rc.top + 1, rc.left, rc.bottom - 1);
  Line(hdc, rc.right - 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
  // The old pen goes back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(hdc, hOld);
  DeleteObject(hpen);
  int border = 1;
  if (fDefault) {
    // A second frame directly inside the first makes the thick border. The label and the inversion
    // then start two pixels in instead of one.
    RECT rcInner = rc;
    InflateRect(&rcInner, -1, -1);
    FrameSolid(hdc, rcInner, c.frame);
    border = 2;
  }
  RECT rcInside = rc;
  InflateRect(&rcInside, -border, -border);
  Label(hdc, text, rcInside, DT_CENTER | DT_VCENTER | DT_SINGLELINE, c,
        state.fFocus);
  // Inverting after the label is drawn turns the text and focus rectangle along with the
  // background, while the border keeps its colour.
  if (state.fPressed) InvertRect(hdc, &rcInside);
}

// The box of a check box or radio button: a square of s pixels.
void CheckBox(HDC hdc, const RECT& rcBox, bool fPressed, WORD check,
              const Colours& c) {
  FrameSolid(hdc, rcBox, c.frame);
  if (fPressed) {
    RECT rcInner = rcBox;
    InflateRect(&rcInner, -1, -1);
    FrameSolid(hdc, rcInner, c.frame);
  }
  if (check == 2) {
    RECT rcInner = rcBox;
    // Two pixels in leaves free the ring where a pressed box draws its second frame.
    InflateRect(&rcInner, -2, -2);
    FillSolid(hdc, rcInner, kGrayText);
  } else if (check) {
    HPEN hpen = CreatePen(PS_SOLID, 1, c.text);
    HANDLE hOld = SelectObject(hdc, hpen);
    // Each diagonal ends one pixel outside the box because LineTo omits its end point; both
    // therefore reach the corner pixels.
    Line(hdc, rcBox.left, rcBox.top, rcBox.right, rcBox.bottom);
    Line(hdc, rcBox.right - 1, rcBox.top, rcBox.left - 1, rcBox.bottom);
    SelectObject(hdc, hOld);
    DeleteObject(hpen);
  }
}

// Tests the distance of each pixel's centre from the circle's centre. With s = 12, r is 6: the
// ring takes distances above 5 up to 6, above 4 when pressed, and the dot those up to 3. A box
// under 6 pixels has a negative dot radius and so shows no dot.
void RadioCircle(HDC hdc, const RECT& rcBox, bool fPressed, bool fChecked,
                 const Colours& c) {
  const int s = rcBox.right - rcBox.left;
  const double r = s / 2.0;
  const double ring = fPressed ? 2.0 : 1.0;
  const double dot = r - 3.0;
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
      bool fInk = (d <= r && d > r - ring) || (fChecked && d <= dot);
      if (fInk) SetPixel(hdc, rcBox.left + x, rcBox.top + y, c.frame);
    }
  }
}

void CheckOrRadio(HDC hdc, const RECT& rc, const std::string& text, DWORD style,
                  const ButtonState& state, const Colours& c) {
  const gdi::FontMetrics& font = gdi::SystemFontMetrics();
  // Three quarters of the font's cell height, 12 for a cell of 16, but never more than the
  // control's own height.
  const int s = std::min<int>(rc.bottom - rc.top, font.cyCell * 3 / 4);
  const bool fLeftText = (style & BS_LEFTTEXT) != 0;
  const int top = rc.top + (rc.bottom - rc.top - s) / 2;
  RECT rcBox{rc.left, top, rc.left + s, top + s};
  RECT rcText{rc.left + s + font.cxCell / 2, rc.top, rc.right, rc.bottom};
  // BS_LEFTTEXT mirrors the layout: the box moves to the right edge, and the text keeps the same
  // half-cell gap from it.
  if (fLeftText) {
    rcBox = RECT{rc.right - s, top, rc.right, top + s};
    rcText = RECT{rc.left, rc.top, rc.right - s - font.cxCell / 2, rc.bottom};
  }
  const int type = TypeOf(style);
  if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
    RadioCircle(hdc, rcBox, state.fPressed, state.check != 0, c);
  } else {
    CheckBox(hdc, rcBox, state.fPressed, state.check, c);
  }
  Label(hdc, text, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE, c,
        state.fFocus);
}

void GroupBox(HDC hdc, const RECT& rc, const std::string& text,
              const Colours& c) {
  const gdi::FontMetrics& font = gdi::SystemFontMetrics();
  // The frame starts half a cell down, so that its top line runs through the middle of the text: 8
  // pixels down for a cell of 16.
  RECT rcFrame{rc.left, rc.top + font.cyCell / 2, rc.right, rc.bottom};
  FrameSolid(hdc, rcFrame, c.frame);
  if (text.empty()) return;
  RECT rcText{rc.left + font.cxCell, rc.top, rc.right - font.cxCell,
              rc.top + font.cyCell};
  RECT rcUsed = TextRect(hdc, text, rcText, DT_LEFT | DT_SINGLELINE);
  // A space's width of background on either side parts the line.
  rcUsed.top = rc.top;
  rcUsed.bottom = rc.top + font.cyCell;
  InflateRect(&rcUsed, font.cxCell / 2, 0);
  IntersectRect(&rcUsed, &rcUsed, &rc);
  // The order matters: the fill must follow the frame to break its line, and precede the label so
  // as not to cover it.
  FillSolid(hdc, rcUsed, c.bk);
  Label(hdc, text, rcText, DT_LEFT | DT_SINGLELINE, c, false);
}

}  // namespace

// The background is filled here because the window procedure answers WM_ERASEBKGND without
// erasing. The default case draws check boxes and radio buttons; user buttons are left to the
// parent and do not come here from WM_PAINT.
void Paint(HWND hwnd, HDC hdc, const ButtonState& state) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const DWORD style = GetWindowLong(hwnd, GWL_STYLE);
  const std::string& text = user::WindowTextOf(hwnd);
  Colours c{GetSysColor(COLOR_WINDOW),
            IsWindowEnabled(hwnd) ? GetSysColor(COLOR_WINDOWTEXT) : kGrayText,
            GetSysColor(COLOR_WINDOWFRAME)};
  FillSolid(hdc, rc, c.bk);
  switch (TypeOf(style)) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      PushButton(hdc, rc, text, TypeOf(style) == BS_DEFPUSHBUTTON, state, c);
      break;
    case BS_GROUPBOX:
      GroupBox(hdc, rc, text, c);
      break;
    default:
      CheckOrRadio(hdc, rc, text, style, state, c);
      break;
  }
}

}  // namespace wpl::button
