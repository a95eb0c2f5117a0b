// The predefined "edit" window class.
#pragma once

namespace wpl::edit {

// Registers the class "edit" for every instance of the program.
void RegisterEditClass();

}  // namespace wpl::edit
