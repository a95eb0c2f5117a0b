// The predefined "button" window class: push buttons (plain and default),
// check boxes, radio buttons (plain and automatic), group boxes and user
// buttons.
#pragma once

#include "windows.h"

namespace wpl::button {

// Registers the class "button" for every instance of the program.
void RegisterButtonClass();

// What a click does: an automatic button changes its check, and the parent
// gets BN_CLICKED.
void Click(HWND hwnd);

}  // namespace wpl::button
