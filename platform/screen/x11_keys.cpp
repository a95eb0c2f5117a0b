/*
 * Turns X keysyms into Windows virtual keys, by arithmetic for letters, digits and F1 to F12 and
 * by two tables for the rest. X11KeyDownEvent adds the modifiers from the event's state and hands
 * the result to KeyDownFromVirtualKey. The other functions stand apart from that path: they filter
 * typed text and recognise input method settings and compose keys. No state is kept between calls.
 */
#include "screen/x11_keys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>

#include "charset/cp1252.h"
#include "screen/key_events.h"

namespace wpl {
namespace {

struct KeyPair {
  KeySym sym;
  WORD vk;
};

// Several keysyms may share one virtual key, as left and right Shift do, so the side of the
// keyboard is lost here.
constexpr KeyPair kFixedKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Pause, VK_PAUSE},
    {XK_Print, VK_SNAPSHOT},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_semicolon, kVkOemSemicolon},
    {XK_equal, kVkOemPlus},
    {XK_comma, kVkOemComma},
    {XK_minus, kVkOemMinus},
    {XK_period, kVkOemPeriod},
    {XK_slash, kVkOemSlash},
    {XK_grave, kVkOemBackquote},
    {XK_bracketleft, kVkOemOpenBracket},
    {XK_backslash, kVkOemBackslash},
    {XK_bracketright, kVkOemCloseBracket},
    {XK_apostrophe, kVkOemQuote},
};

// Keypad keys 0-9 and the decimal point, by either keysym a layout gives
// them: with Num Lock, without it.
struct KeypadKey {
  KeySym digit;
  KeySym cursor;
  WORD vkNumLock;
  WORD vkCursor;
};

constexpr KeypadKey kKeypadKeys[] = {
    {XK_KP_0, XK_KP_Insert, VK_NUMPAD0, VK_INSERT},
    {XK_KP_1, XK_KP_End, VK_NUMPAD0 + 1, VK_END},
    {XK_KP_2, XK_KP_Down, VK_NUMPAD0 + 2, VK_DOWN},
    {XK_KP_3, XK_KP_Next, VK_NUMPAD0 + 3, VK_NEXT},
    {XK_KP_4, XK_KP_Left, VK_NUMPAD0 + 4, VK_LEFT},
    {XK_KP_5, XK_KP_Begin, VK_NUMPAD0 + 5, VK_CLEAR},
    {XK_KP_6, XK_KP_Right, VK_NUMPAD0 + 6, VK_RIGHT},
    {XK_KP_7, XK_KP_Home, VK_NUMPAD0 + 7, VK_HOME},
    {XK_KP_8, XK_KP_Up, VK_NUMPAD0 + 8, VK_UP},
    {XK_KP_9, XK_KP_Prior, VK_NUMPAD0 + 9, VK_PRIOR},
    {XK_KP_Decimal, XK_KP_Delete, VK_DECIMAL, VK_DELETE},
};

}  // namespace

WORD VirtualKeyFromKeysym(KeySym sym, bool numLock) {
  // Virtual keys of letters are the uppercase ASCII codes, so both cases of a letter give one key:
  // XK_c becomes 'A' + 2, which is 'C'.
  if (sym >= XK_a && sym <= XK_z) return static_cast<WORD>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<WORD>(sym);
  if (sym >= XK_0 && sym <= XK_9) return static_cast<WORD>(sym);
  if (sym >= XK_F1 && sym <= XK_F12) {
    return static_cast<WORD>(VK_F1 + (sym - XK_F1));
  }
  for (const KeypadKey& key : kKeypadKeys) {
    // A match on either keysym is enough, and numLock alone picks the result: XK_KP_7 with numLock
    // false gives VK_HOME, not VK_NUMPAD0 + 7.
    if (key.digit == sym || key.cursor == sym) {
      return numLock ? key.vkNumLock : key.vkCursor;
    }
  }
  for (const KeyPair& pair : kFixedKeys) {
    if (pair.sym == sym) return pair.vk;
  }
  return 0;
}

InputEvent X11KeyDownEvent(KeySym sym, unsigned state, bool numLock,
                           bool repeat, BYTE typed) {
  const KeyModifiers mods{(state & ShiftMask) != 0, (state & ControlMask) != 0,
                          (state & Mod1Mask) != 0};
  return KeyDownFromVirtualKey(VirtualKeyFromKeysym(sym, numLock), mods, repeat,
                               typed);
}

std::string TypedText(std::string_view utf8) {
  std::string text = Cp1252FromUtf8Text(utf8);
  std::erase_if(text, [](char c) {
    // The comparison needs the unsigned value: where char is signed, codes from 0x80 up are
    // negative and would be erased as if they were below 0x20.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
  return text;
}

bool NamesInputMethodServer(const char* modifiers) {
  if (!modifiers) return false;
  const std::string_view all(modifiers);
  const size_t at = all.find("@im=");
  if (at == std::string_view::npos) return false;
  std::string_view name = all.substr(at + 4);
  // Without a further '@', find returns npos and substr keeps the whole rest. Only the first entry
  // counts: "@im=abc@im=none" gives "abc".
  name = name.substr(0, name.find('@'));
  return !name.empty() && name != "none" && name != "NONE";
}

bool StartsCompose(KeySym sym) {
  return sym == XK_Multi_key ||
         (sym >= XK_dead_grave && sym <= XK_dead_longsolidusoverlay);
}

}  // namespace wpl
