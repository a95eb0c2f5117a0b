// SDL keyboard events as the display's key events: Windows virtual-key codes
// and the Windows-1252 character a key types.
#pragma once

#include <SDL.h>

#include "screen/backend.h"

namespace wpl {

// The virtual-key code of an SDL key, 0 for a key the layer does not know.
// The keypad follows Num Lock as in Windows: digits with it, the cursor
// keys without it.
WORD VirtualKeyFromSdl(SDL_Keycode sym, Uint16 mod);

// The key-down event for a key and the character of the text SDL produced
// for it (0 when none came or it has no Windows-1252 byte).  Keys that type no
// text in SDL (Ctrl+letter, Enter, Backspace, Tab, Esc) get their control code.
// Text typed with Alt held stays the key's character, which TranslateMessage
// turns into WM_SYSCHAR for the menus, never into typed text.  A key SDL does
// not know gets its virtual key from the character, as text from an input
// method does.
InputEvent KeyDownEvent(SDL_Keycode sym, Uint16 mod, bool repeat, BYTE typed);

}  // namespace wpl
