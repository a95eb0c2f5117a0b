/*
 * Turns an SDL key and its modifier state into a Windows virtual-key code, and that into a
 * key-down event. Letters, digits and F1 to F12 are computed from their ranges; the rest is looked
 * up in two tables, of which the keypad's chooses by Num Lock. KeyDownEvent adds the modifiers,
 * the repeat flag and the typed byte and leaves the event itself to KeyDownFromVirtualKey.
 */
#include "screen/sdl_keys.h"

#include "screen/key_events.h"

namespace wpl {
namespace {

struct KeyPair {
  SDL_Keycode sym;
  WORD vk;
};

// Left and right modifiers share one code, as do the two Enter keys, so the side is lost here.
constexpr KeyPair kFixedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, kVkOemSemicolon},
    {SDLK_EQUALS, kVkOemPlus},
    {SDLK_COMMA, kVkOemComma},
    {SDLK_MINUS, kVkOemMinus},
    {SDLK_PERIOD, kVkOemPeriod},
    {SDLK_SLASH, kVkOemSlash},
    {SDLK_BACKQUOTE, kVkOemBackquote},
    {SDLK_LEFTBRACKET, kVkOemOpenBracket},
    {SDLK_BACKSLASH, kVkOemBackslash},
    {SDLK_RIGHTBRACKET, kVkOemCloseBracket},
    {SDLK_QUOTE, kVkOemQuote},
};

// Keypad keys 0-9 and the decimal point: with Num Lock, without it.
struct KeypadKey {
  SDL_Keycode sym;
  WORD vkNumLock;
  WORD vkCursor;
};

constexpr KeypadKey kKeypadKeys[] = {
    {SDLK_KP_0, VK_NUMPAD0, VK_INSERT},
    {SDLK_KP_1, VK_NUMPAD0 + 1, VK_END},
    {SDLK_KP_2, VK_NUMPAD0 + 2, VK_DOWN},
    {SDLK_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
    {SDLK_KP_4, VK_NUMPAD0 + 4, VK_LEFT},
    {SDLK_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
    {SDLK_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},
    {SDLK_KP_7, VK_NUMPAD0 + 7, VK_HOME},
    {SDLK_KP_8, VK_NUMPAD0 + 8, VK_UP},
    {SDLK_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
    {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

}  // namespace

WORD VirtualKeyFromSdl(SDL_Keycode sym, Uint16 mod) {
  // SDL's letter keycodes are the lowercase ASCII values, virtual keys the capitals: SDLK_c is 'a'
  // + 2 and gives 'C'.
  if (sym >= SDLK_a && sym <= SDLK_z) {
    return static_cast<WORD>('A' + (sym - SDLK_a));
  }
  if (sym >= SDLK_0 && sym <= SDLK_9) {
    return static_cast<WORD>('0' + (sym - SDLK_0));
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    return static_cast<WORD>(VK_F1 + (sym - SDLK_F1));
  }
  for (const KeypadKey& key : kKeypadKeys) {
    if (key.sym == sym) {
      // With Num Lock keypad 7 is VK_NUMPAD0 + 7, without it VK_HOME.
      return (mod & KMOD_NUM) ? key.vkNumLock : key.vkCursor;
    }
  }
  for (const KeyPair& pair : kFixedKeys) {
    if (pair.sym == sym) return pair.vk;
  }
  return 0;
}

InputEvent KeyDownEvent(SDL_Keycode sym, Uint16 mod, bool repeat, BYTE typed) {
  // Each of these masks covers the left and the right key, so either side sets the flag.
  const KeyModifiers mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0,
                          (mod & KMOD_ALT) != 0};
  return KeyDownFromVirtualKey(VirtualKeyFromSdl(sym, mod), mods, repeat,
                               typed);
}

}  // namespace wpl
