// MessageBox: a modal dialog built from its text, caption and flags.  The
// text is a static control and the icon an SS_ICON static named after the
// system icon ("#32515" for the exclamation mark), so a test or an
// probing driver reads both from the window tree.
#include <string>
#include <vector>

#include "user/dialogs/dialog_manager.h"
#include "user/dialogs/msgbox_layout.h"

namespace wpl::msgbox {
namespace {

// Ids of the box's statics; its buttons have the ids they return.
constexpr WORD kTextId = 0xFFFF;
constexpr WORD kIconId = 0xFFFE;

struct ButtonDef {
  const char* label;
  WORD id;
};

std::vector<ButtonDef> ButtonsFor(WORD type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO:
      return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL:
      return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
  }
  return {{"OK", IDOK}};
}

// The system icon of the flags, as the icon static's text; none for a box
// without an icon flag.
const char* IconName(WORD type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return "#32513";
    case MB_ICONQUESTION:
      return "#32514";
    case MB_ICONEXCLAMATION:
      return "#32515";
    case MB_ICONASTERISK:
      return "#32516";
  }
  return nullptr;
}

// A DC with the system font, for measuring.
class MeasureDC {
 public:
  MeasureDC() : hdc_(CreateCompatibleDC(0)) {}
  ~MeasureDC() { DeleteDC(hdc_); }
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;

  Extent Text(const std::string& text, int cxMax, WORD format) const {
    RECT rc{0, 0, cxMax, 0};
    DrawText(hdc_, text.c_str(), -1, &rc, format | DT_CALCRECT);
    return Extent{rc.right - rc.left, rc.bottom - rc.top};
  }

 private:
  HDC hdc_;
};

constexpr WORD kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

// Ends the box with the id of the button chosen.  Esc and closing come as
// IDCANCEL: that ends a box with a Cancel button, and a box whose only
// button is OK with IDOK; other boxes must be answered with a button.
BOOL MessageBoxProc(HWND hDlg, unsigned msg, WORD wParam, LONG) {
  switch (msg) {
    case WM_INITDIALOG: {
      LONG def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
      if (HWND hwnd = GetDlgItem(hDlg, LOWORD(def))) dlg::SetDialogFocus(hwnd);
      return FALSE;
    }
    case WM_COMMAND:
      if (wParam == IDCANCEL && !GetDlgItem(hDlg, IDCANCEL)) {
        if (GetDlgItem(hDlg, IDOK)) EndDialog(hDlg, IDOK);
        return TRUE;
      }
      if (GetDlgItem(hDlg, wParam)) EndDialog(hDlg, wParam);
      return TRUE;
  }
  return FALSE;
}

dlg::DialogLayout LayoutFor(LPCSTR lpText, LPCSTR lpCaption, WORD type) {
  const std::string text = lpText ? lpText : "";
  const std::string caption = lpCaption ? lpCaption : "Error";
  const std::vector<ButtonDef> buttons = ButtonsFor(type);
  const char* iconName = IconName(type);
  MeasureDC dc;

  LayoutInput in;
  in.units = dlg::SystemBaseUnits();
  if (iconName) {
    in.icon = Extent{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
  }
  in.cxCaption = dc.Text(caption, 0, DT_SINGLELINE | DT_NOPREFIX).cx +
                 2 * GetSystemMetrics(SM_CXSIZE);
  for (const ButtonDef& b : buttons) {
    in.buttonLabelWidths.push_back(dc.Text(b.label, 0, DT_SINGLELINE).cx);
  }
  // Room for the frame and the caption around the client area.
  in.maxClient = Extent{
      GetSystemMetrics(SM_CXSCREEN) - 2 * GetSystemMetrics(SM_CXDLGFRAME) - 2,
      GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYCAPTION) -
          2 * GetSystemMetrics(SM_CYDLGFRAME) - 2};
  in.measureText = [&](int cxMax) { return dc.Text(text, cxMax, kTextFormat); };
  const Layout l = LayOut(in);

  dlg::DialogLayout layout;
  layout.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  layout.caption = caption;
  layout.rcClient = RECT{0, 0, l.client.cx, l.client.cy};
  layout.fCentre = true;
  if (iconName) {
    layout.controls.push_back(dlg::ControlLayout{WS_VISIBLE | SS_ICON, "static",
                                                 iconName, l.icon, kIconId});
  }
  layout.controls.push_back(dlg::ControlLayout{
      WS_VISIBLE | SS_LEFT | SS_NOPREFIX, "static", text, l.text, kTextId});
  // MB_DEFBUTTON2 and 3 name the second and third button, where there is one.
  size_t iDefault = (type >> 8) & 0x0F;
  if (iDefault >= buttons.size()) iDefault = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    DWORD style = WS_VISIBLE | WS_TABSTOP |
                  (i == iDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                  (i == 0 ? WS_GROUP : 0);
    layout.controls.push_back(dlg::ControlLayout{
        style, "button", buttons[i].label, l.buttons[i], buttons[i].id});
  }
  return layout;
}

}  // namespace
}  // namespace wpl::msgbox

// The box is owned by the top-level window of hWndParent; it works without
// one, and with one that is hidden (a program's start-up, before its main
// window shows).  0 when the box could not be made.
int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, WORD wType) {
  using namespace wpl;
  int result = dlg::RunModalDialog(
      0, msgbox::LayoutFor(lpText, lpCaption, wType),
      dlg::TopLevelOf(hWndParent), msgbox::MessageBoxProc, 0);
  return result < 0 ? 0 : result;
}
