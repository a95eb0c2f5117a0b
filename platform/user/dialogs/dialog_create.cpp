// Makes a dialog window and its controls from a layout in pixels.
#include <strings.h>

#include <memory>

#include "report/report.h"
#include "user/dialogs/dialog_manager.h"

namespace wpl::dlg {
namespace {

// Places the window so that its client area is rcClient, or centred on the
// screen, and keeps it on the screen.
void Place(HWND hDlg, const DialogLayout& layout) {
  RECT rcWindow = user::WindowRectOnScreen(hDlg);
  RECT rcClient = user::ClientRectOnScreen(hDlg);
  const int cxFrame =
      (rcWindow.right - rcWindow.left) - (rcClient.right - rcClient.left);
  const int cyFrame =
      (rcWindow.bottom - rcWindow.top) - (rcClient.bottom - rcClient.top);
  const int cx = layout.rcClient.right - layout.rcClient.left + cxFrame;
  const int cy = layout.rcClient.bottom - layout.rcClient.top + cyFrame;
  const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
  const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
  RECT rc;
  if (layout.fCentre) {
    rc.left = (cxScreen - cx) / 2;
    rc.top = (cyScreen - cy) / 2;
  } else {
    rc.left = layout.rcClient.left - (rcClient.left - rcWindow.left);
    rc.top = layout.rcClient.top - (rcClient.top - rcWindow.top);
  }
  rc.right = rc.left + cx;
  rc.bottom = rc.top + cy;
  rc = KeepOnScreen(rc, cxScreen, cyScreen);
  MoveWindow(hDlg, rc.left, rc.top, cx, cy, FALSE);
}

bool IsOutline(const ControlLayout& c) {
  const DWORD type = c.style & 0x0F;
  if (strcasecmp(c.className.c_str(), "button") == 0) {
    return type == BS_GROUPBOX;
  }
  if (strcasecmp(c.className.c_str(), "static") == 0) {
    return type == SS_BLACKFRAME || type == SS_GRAYFRAME ||
           type == SS_WHITEFRAME;
  }
  return false;
}

}  // namespace

HWND CreateDialogWindow(HANDLE hInstance, const DialogLayout& layout,
                        HWND hwndOwner, DLGPROC proc) {
  // Hidden until the modal loop shows it; a modal dialog is a pop-up even
  // when its template says otherwise, or disabling the owner would disable
  // the dialog with it.
  DWORD style = layout.style & ~WS_VISIBLE;
  if (style & WS_CHILD) style = (style & ~WS_CHILD) | WS_POPUP;
  const char* lpszClass =
      layout.className.empty() ? kDialogClass : layout.className.c_str();
  HWND hDlg = CreateWindow(lpszClass, layout.caption.c_str(), style,
                           layout.rcClient.left, layout.rcClient.top,
                           layout.rcClient.right - layout.rcClient.left,
                           layout.rcClient.bottom - layout.rcClient.top,
                           hwndOwner, layout.hMenu, hInstance, nullptr);
  if (!hDlg) {
    if (layout.hMenu) DestroyMenu(layout.hMenu);
    return 0;
  }
  auto data = std::make_unique<DialogData>();
  data->proc = proc;
  user::SetControlData(hDlg, std::move(data));
  // DS_MODALFRAME asks for the double border of a dialog frame with the
  // caption too.
  if (style & DS_MODALFRAME) user::SetModalFrame(hDlg, true);
  Place(hDlg, layout);

  // Every window is drawn over the ones below it, and a new child goes
  // below its siblings.  Group boxes and frames, which only outline other
  // controls, are made last so the controls inside show above them.
  DialogData* pData = DialogDataOf(hDlg);
  pData->controls.assign(layout.controls.size(), 0);
  for (bool fOutlines : {false, true}) {
    for (size_t i = 0; i < layout.controls.size(); ++i) {
      const ControlLayout& c = layout.controls[i];
      if (IsOutline(c) != fOutlines) continue;
      HWND hwnd = CreateWindow(
          c.className.c_str(), c.text.c_str(), (c.style | WS_CHILD) & ~WS_POPUP,
          c.rc.left, c.rc.top, c.rc.right - c.rc.left, c.rc.bottom - c.rc.top,
          hDlg, static_cast<HMENU>(c.id), hInstance, nullptr);
      if (!hwnd) {
        wpl::Report("dialog \"%s\": cannot create a control of class %s",
                    layout.caption.c_str(), c.className.c_str());
        DestroyWindow(hDlg);
        return 0;
      }
      pData->controls[i] = hwnd;
    }
  }

  // The default id is the first default push button's, until DM_SETDEFID.
  for (HWND hwnd : ControlsOf(hDlg)) {
    if (DlgCodeOf(hwnd) & DLGC_DEFPUSHBUTTON) {
      pData->defId = user::ControlIdOf(hwnd);
      pData->fHasDefId = true;
      break;
    }
  }
  return hDlg;
}

}  // namespace wpl::dlg
