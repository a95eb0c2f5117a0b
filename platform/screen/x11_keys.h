// X11 key events as the display's key events: the Windows virtual key of a
// keysym and the Windows-1252 character a key types.
#pragma once

#include <X11/X.h>

#include <string>
#include <string_view>

#include "screen/backend.h"

namespace wpl {

// The virtual key of a key's keysym on the first level of its layout (the
// unshifted one), 0 for a key the layer does not know.  The keypad follows
// Num Lock as in Windows: digits with it, the cursor keys without it.
WORD VirtualKeyFromKeysym(KeySym sym, bool numLock);

// The key-down event for a key press: its first-level keysym, the modifier
// state of the event (ShiftMask, ControlMask, Mod1Mask for Alt) and the
// first character of its text (see TypedText).
InputEvent X11KeyDownEvent(KeySym sym, unsigned state, bool numLock,
                           bool repeat, BYTE typed);

// Whether XMODIFIERS names an input method server (`@im=name`, not none):
// one takes every key, so it is opened before any.  Xlib's own method only
// composes and is opened at the first key that starts a sequence.
bool NamesInputMethodServer(const char* modifiers);

// Whether a keysym starts a compose sequence: a dead key or Compose.
bool StartsCompose(KeySym sym);

// The text a key press or an input method typed (UTF-8) in Windows-1252,
// without the control codes that X gives Enter, Tab, Ctrl+letter and the
// like: those come from the key itself.
std::string TypedText(std::string_view utf8);

}  // namespace wpl
