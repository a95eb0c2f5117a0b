// The button window procedure: mouse and Space press it (drawn pressed while
// held, a release outside does nothing), checks and states by message, and
// BN_ notifications to the parent.
#include <memory>

#include "user/controls/button.h"
#include "user/controls/button_state.h"
#include "user/dialogs/dialog_manager.h"

namespace wpl::button {
namespace {

// Null until WM_CREATE has attached a ButtonState, and null too when the control data is of
// another type, since dynamic_cast then fails. Callers test the result before using it.
ButtonState* StateOf(HWND hwnd) {
  return dynamic_cast<ButtonState*>(user::GetControlData(hwnd));
}

// Read from the window's style at each call, so a type set by BM_SETSTYLE counts from the next
// message on.
int Type(HWND hwnd) { return TypeOf(GetWindowLong(hwnd, GWL_STYLE)); }

// SendMessage returns only when the parent has handled the code, and the parent may destroy the
// button meanwhile. A caller that needs the ButtonState afterwards has to look it up again, as
// Click does.
void Notify(HWND hwnd, WORD code) {
  HWND hwndParent = GetParent(hwnd);
  if (hwndParent) {
    SendMessage(hwndParent, WM_COMMAND, user::ControlIdOf(hwnd),
                MAKELONG(hwnd, code));
  }
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

bool IsCheckable(int type) {
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return true;
  }
  return false;
}

// Returning early when nothing changes keeps repeated mouse moves from redrawing or notifying
// again. A user button is drawn by its parent, so it sends a notification where other types
// repaint themselves.
void SetPressed(HWND hwnd, ButtonState& state, bool fPressed) {
  if (state.fPressed == fPressed) return;
  state.fPressed = fPressed;
  if (Type(hwnd) == BS_USERBUTTON) {
    Notify(hwnd, fPressed ? BN_HILITE : BN_UNHILITE);
  } else {
    Redraw(hwnd);
  }
}

void SetCheck(HWND hwnd, ButtonState& state, WORD check) {
  int type = Type(hwnd);
  if (!IsCheckable(type)) return;
  // Two-state types store any nonzero value as 1, three-state types cap it at 2: a check of 5
  // becomes 1 in a check box and 2 in a 3-state box.
  if (type != BS_3STATE && type != BS_AUTO3STATE) check = check != 0;
  if (check > 2) check = 2;
  if (state.check == check) return;
  state.check = check;
  Redraw(hwnd);
}

// An automatic radio button takes the check from the other automatic radio
// buttons of its group.
void CheckInGroup(HWND hwnd) {
  HWND hwndParent = GetParent(hwnd);
  std::vector<HWND> siblings = dlg::ControlsOf(hwndParent);
  std::vector<dlg::NavItem> items;
  int self = -1;
  for (HWND h : siblings) {
    if (h == hwnd) self = static_cast<int>(items.size());
    // One item is pushed for each sibling, so an index into items, such as self or the bounds from
    // GroupOf, is also an index into siblings.
    items.push_back(
        dlg::NavItem{false, (GetWindowLong(h, GWL_STYLE) & WS_GROUP) != 0});
  }
  if (self < 0) return;
  auto [first, end] = dlg::GroupOf(items, self);
  for (int i = first; i < end; ++i) {
    HWND h = siblings[i];
    // The class is tested before the type because the low four style bits mean something else in
    // other window classes.
    if (h != hwnd && user::ClassNameOf(h) == "button" &&
        Type(h) == BS_AUTORADIOBUTTON) {
      SendMessage(h, BM_SETCHECK, 0, 0);
    }
  }
  SendMessage(hwnd, BM_SETCHECK, 1, 0);
}

WORD DlgCode(int type) {
  switch (type) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
  }
  return DLGC_BUTTON;
}

// While the mouse is captured the point can lie outside the client area, even at negative
// coordinates. PtInRect counts the right and bottom edges as outside.
bool InClient(HWND hwnd, LONG lParam) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return PtInRect(&rc, MAKEPOINT(lParam));
}

}  // namespace

LONG ButtonWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  if (msg == WM_CREATE) {
    user::SetControlData(hwnd, std::make_unique<ButtonState>());
    return 0;
  }
  ButtonState* pState = StateOf(hwnd);
  if (!pState) return DefWindowProc(hwnd, msg, wParam, lParam);
  ButtonState& state = *pState;
  const int type = Type(hwnd);
  const bool fGroupBox = type == BS_GROUPBOX;

  switch (msg) {
    case WM_GETDLGCODE:
      return DlgCode(type);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint enclose the user button's case too: they validate the update
      // region, without which WM_PAINT would keep coming.
      HDC hdc = BeginPaint(hwnd, &ps);
      if (type == BS_USERBUTTON) {
        Notify(hwnd, IsWindowEnabled(hwnd) ? BN_PAINT : BN_DISABLE);
      } else {
        Paint(hwnd, hdc, state);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;  // painting covers every pixel
    case WM_SETTEXT: {
      // The default procedure stores the new text first, so that the repaint shows it.
      LONG result = DefWindowProc(hwnd, msg, wParam, lParam);
      Redraw(hwnd);
      return result;
    }
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      state.fFocus = true;
      Redraw(hwnd);
      return 0;
    case WM_KILLFOCUS:
      state.fFocus = false;
      // Losing the focus cancels a press without a click: with both flags cleared, a later button
      // or key release finds nothing to finish.
      state.fSpaceDown = false;
      if (state.fMouseDown) {
        state.fMouseDown = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      SetPressed(hwnd, state, false);
      Redraw(hwnd);
      return 0;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (fGroupBox) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      pState = StateOf(hwnd);  // the focus change may have destroyed it
      if (!pState) return 0;
      pState->fMouseDown = true;
      // The capture brings moves and the release here even when the pointer has left the button.
      SetCapture(hwnd);
      SetPressed(hwnd, *pState, true);
      return 0;
    case WM_MOUSEMOVE:
      if (state.fMouseDown) SetPressed(hwnd, state, InClient(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!state.fMouseDown) return 0;
      state.fMouseDown = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      bool fInside = InClient(hwnd, lParam);
      SetPressed(hwnd, state, false);
      // Click comes last because the parent may destroy the button while handling BN_CLICKED; the
      // state is not touched after it.
      if (fInside) Click(hwnd);
      return 0;
    }

    case WM_KEYDOWN:
      // Key repeats fail the fSpaceDown test and go to the default procedure. A press by mouse
      // keeps Space from starting a second one.
      if (wParam == VK_SPACE && !fGroupBox && !state.fMouseDown &&
          !state.fSpaceDown) {
        state.fSpaceDown = true;
        SetPressed(hwnd, state, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state.fSpaceDown) {
        state.fSpaceDown = false;
        SetPressed(hwnd, state, false);
        Click(hwnd);
        return 0;
      }
      break;

    case BM_GETCHECK:
      return state.check;
    case BM_SETCHECK:
      SetCheck(hwnd, state, wParam);
      return 0;
    case BM_GETSTATE:
      // The check takes the low two bits, pressed adds 4 and focus adds 8: a checked button that
      // is held down with the focus answers 1 + 4 + 8 = 13.
      return state.check | (state.fPressed ? 4 : 0) | (state.fFocus ? 8 : 0);
    case BM_SETSTATE:
      SetPressed(hwnd, state, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // Only the four type bits are replaced, so WS_GROUP and the other style bits survive.
      SetWindowLong(hwnd, GWL_STYLE, (style & ~0x0FL) | (wParam & 0x0F));
      if (LOWORD(lParam)) Redraw(hwnd);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The check changes before BN_CLICKED goes out, so a parent that asks with BM_GETCHECK gets the
// new value. Types that are not automatic only notify and leave the check to the program.
void Click(HWND hwnd) {
  ButtonState* pState = StateOf(hwnd);
  if (!pState) return;
  switch (Type(hwnd)) {
    case BS_AUTOCHECKBOX:
      SetCheck(hwnd, *pState, !pState->check);
      break;
    case BS_AUTO3STATE:
      // Steps through 0, 1, 2 and back to 0.
      SetCheck(hwnd, *pState, static_cast<WORD>((pState->check + 1) % 3));
      break;
    case BS_AUTORADIOBUTTON:
      CheckInGroup(hwnd);
      break;
  }
  Notify(hwnd, BN_CLICKED);
}

}  // namespace wpl::button
