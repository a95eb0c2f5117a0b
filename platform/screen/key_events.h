// The display's key events from what a host's keyboard reports: shared by
// the backends, which each find the virtual key of their own key codes.
#pragma once

#include "screen/backend.h"

namespace wpl {

// The punctuation keys of a US keyboard; Windows 2 had no names for them.
inline constexpr WORD kVkOemSemicolon = 0xBA;
inline constexpr WORD kVkOemPlus = 0xBB;
inline constexpr WORD kVkOemComma = 0xBC;
inline constexpr WORD kVkOemMinus = 0xBD;
inline constexpr WORD kVkOemPeriod = 0xBE;
inline constexpr WORD kVkOemSlash = 0xBF;
inline constexpr WORD kVkOemBackquote = 0xC0;
inline constexpr WORD kVkOemOpenBracket = 0xDB;
inline constexpr WORD kVkOemBackslash = 0xDC;
inline constexpr WORD kVkOemCloseBracket = 0xDD;
inline constexpr WORD kVkOemQuote = 0xDE;

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The key-down event for a key of virtual key vk (0 for a key the display
// does not know) that typed the character `typed` (0 when it typed none or
// one without a Windows-1252 byte).  Ctrl with a key types its control code
// as on Windows' US layout; Enter, Backspace, Tab and Esc type theirs.
// Text typed with Alt held stays the key's character, which TranslateMessage
// turns into WM_SYSCHAR for the menus, never into typed text.  A key without
// a virtual key gets one from the character, as text from an input method
// does.
InputEvent KeyDownFromVirtualKey(WORD vk, KeyModifiers mods, bool repeat,
                                 BYTE typed);

InputEvent KeyUpFromVirtualKey(WORD vk);

}  // namespace wpl
