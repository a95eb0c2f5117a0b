/*
 * Registers the dialog class here and leaves the button and static classes to their own modules.
 */
#include "user/dialogs/dialog_classes.h"

#include "user/controls/button.h"
#include "user/dialogs/dialog_manager.h"
#include "user/controls/static.h"

namespace wpl::dlg {

void RegisterDialogClasses() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = DialogWndProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A system colour passes for a brush as its index plus 1.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kDialogClass;
  RegisterClass(&wc);
  button::RegisterButtonClass();
  stat::RegisterStaticClass();
}

}  // namespace wpl::dlg
