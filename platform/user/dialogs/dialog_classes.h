// The window classes of dialogs and of the controls the dialog manager
// brings: the dialog class, "button" and "static".
#pragma once

namespace wpl::dlg {

// Registers them on a fresh desktop.
void RegisterDialogClasses();

}  // namespace wpl::dlg
