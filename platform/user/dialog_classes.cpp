/*
 * Registers the dialog window class together with the button and static control classes.
 */
#include "user/dialog_classes.h"

#include "user/button.h"
#include "user/dialog_manager.h"
#include "user/static.h"

namespace wpl::dlg {

void RegisterDialogClasses() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = DialogWndProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A class background may be a system colour index plus one, which keeps index 0 distinct from no
  // brush.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kDialogClass;
  RegisterClass(&wc);
  button::RegisterButtonClass();
  stat::RegisterStaticClass();
}

}  // namespace wpl::dlg
