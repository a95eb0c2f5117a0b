/*
 * Two tables of key presses are run through the SDL key translation, and each row becomes one
 * parameterized test. The first table feeds a keycode and modifier bits to VirtualKeyFromSdl and
 * checks the Windows virtual key alone. The second calls KeyDownEvent, which also takes the byte
 * the key typed, and checks the event's type, virtual key and character together. Rows share no
 * state and may run in any order, so a new key is covered by adding a row.
 */
#include "screen/sdl_keys.h"

#include <gtest/gtest.h>

namespace {

// One press and the virtual key expected for it. A vk of 0 means the key has none.
struct VkCase {
  SDL_Keycode sym;
  // Only KMOD_NUM changes a result in this table: keypad 7 gives VK_NUMPAD0 + 7 with it and
  // VK_HOME without. The Shift and Ctrl rows show that those bits leave the virtual key alone.
  Uint16 mod;
  WORD vk;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of VkCase.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const VkCase& c, std::ostream* os) {
  *os << SDL_GetKeyName(c.sym) << " mod " << c.mod;
}

class SdlVirtualKey : public testing::TestWithParam<VkCase> {};

TEST_P(SdlVirtualKey, Maps) {
  EXPECT_EQ(wpl::VirtualKeyFromSdl(GetParam().sym, GetParam().mod),
            GetParam().vk);
}

// Letters give the upper-case code whatever Shift says: SDLK_a is 0x61 and must come out as 'A',
// 0x41. Left and right Shift, Ctrl and Alt fall together into one virtual key each, and both Enter
// keys give VK_RETURN. SDLK_MENU gives 0 although its name resembles VK_MENU, which is the Alt
// key.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlVirtualKey,
    testing::Values(
        VkCase{SDLK_a, 0, 'A'}, VkCase{SDLK_z, KMOD_SHIFT, 'Z'},
        VkCase{SDLK_0, 0, '0'}, VkCase{SDLK_9, 0, '9'},
        VkCase{SDLK_F1, 0, VK_F1}, VkCase{SDLK_F10, 0, VK_F10},
        VkCase{SDLK_F12, 0, VK_F12}, VkCase{SDLK_PAGEUP, KMOD_CTRL, VK_PRIOR},
        VkCase{SDLK_PAGEDOWN, 0, VK_NEXT}, VkCase{SDLK_HOME, 0, VK_HOME},
        VkCase{SDLK_END, 0, VK_END}, VkCase{SDLK_INSERT, 0, VK_INSERT},
        VkCase{SDLK_DELETE, 0, VK_DELETE}, VkCase{SDLK_LEFT, 0, VK_LEFT},
        VkCase{SDLK_UP, 0, VK_UP}, VkCase{SDLK_RIGHT, 0, VK_RIGHT},
        VkCase{SDLK_DOWN, 0, VK_DOWN}, VkCase{SDLK_BACKSPACE, 0, VK_BACK},
        VkCase{SDLK_TAB, 0, VK_TAB}, VkCase{SDLK_RETURN, 0, VK_RETURN},
        VkCase{SDLK_KP_ENTER, 0, VK_RETURN}, VkCase{SDLK_ESCAPE, 0, VK_ESCAPE},
        VkCase{SDLK_SPACE, 0, VK_SPACE}, VkCase{SDLK_LSHIFT, 0, VK_SHIFT},
        VkCase{SDLK_RSHIFT, 0, VK_SHIFT}, VkCase{SDLK_LCTRL, 0, VK_CONTROL},
        VkCase{SDLK_RCTRL, 0, VK_CONTROL}, VkCase{SDLK_LALT, 0, VK_MENU},
        VkCase{SDLK_RALT, 0, VK_MENU},
        VkCase{SDLK_KP_7, KMOD_NUM, VK_NUMPAD0 + 7},
        VkCase{SDLK_KP_7, 0, VK_HOME}, VkCase{SDLK_KP_0, KMOD_NUM, VK_NUMPAD0},
        VkCase{SDLK_KP_0, 0, VK_INSERT}, VkCase{SDLK_KP_5, 0, VK_CLEAR},
        VkCase{SDLK_KP_PERIOD, KMOD_NUM, VK_DECIMAL},
        VkCase{SDLK_KP_PERIOD, 0, VK_DELETE}, VkCase{SDLK_KP_PLUS, 0, VK_ADD},
        VkCase{SDLK_KP_MINUS, 0, VK_SUBTRACT},
        VkCase{SDLK_KP_MULTIPLY, 0, VK_MULTIPLY},
        VkCase{SDLK_KP_DIVIDE, 0, VK_DIVIDE}, VkCase{SDLK_SEMICOLON, 0, 0xBA},
        VkCase{SDLK_EQUALS, 0, 0xBB}, VkCase{SDLK_COMMA, 0, 0xBC},
        VkCase{SDLK_MINUS, 0, 0xBD}, VkCase{SDLK_PERIOD, 0, 0xBE},
        VkCase{SDLK_SLASH, 0, 0xBF}, VkCase{SDLK_BACKQUOTE, 0, 0xC0},
        VkCase{SDLK_LEFTBRACKET, 0, 0xDB}, VkCase{SDLK_BACKSLASH, 0, 0xDC},
        VkCase{SDLK_RIGHTBRACKET, 0, 0xDD}, VkCase{SDLK_QUOTE, 0, 0xDE},
        VkCase{SDLK_UNKNOWN, 0, 0}, VkCase{SDLK_MENU, 0, 0}));

// One key press with both halves of the expected event. vk names the key and ch the character, and
// either can be 0 without the other.
struct KeyDownCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold letters, digits
  // or underscores.
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
  BYTE typed;  // the character of the key's text, 0 for none
  WORD vk;
  BYTE ch;
};

void PrintTo(const KeyDownCase& c, std::ostream* os) { *os << c.name; }

class SdlKeyDown : public testing::TestWithParam<KeyDownCase> {};

TEST_P(SdlKeyDown, VirtualKeyAndCharacter) {
  const KeyDownCase& c = GetParam();
  wpl::InputEvent event = wpl::KeyDownEvent(c.sym, c.mod, false, c.typed);
  EXPECT_EQ(event.type, wpl::InputEvent::Type::KeyDown);
  EXPECT_EQ(event.vk, c.vk);
  EXPECT_EQ(event.ch, c.ch);
}

// Typed text wins when there is some, even with Ctrl and Alt both down. Without text, Ctrl makes a
// control code from the low five bits of the character: 'C' is 0x43, giving 3, and '[' is 0x5B,
// giving 0x1B. Caret and underscore need Shift to be typed, so Ctrl+6 alone gives 0 but
// Ctrl+Shift+6 gives 0x5E & 0x1F = 0x1E. An unknown key takes its virtual key from its text: 'q'
// gives 'Q', while '~' gives none yet keeps its character.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeyDown,
    testing::Values(
        KeyDownCase{"Letter", SDLK_a, 0, 'a', 'A', 'a'},
        KeyDownCase{"ShiftLetter", SDLK_a, KMOD_LSHIFT, 'A', 'A', 'A'},
        KeyDownCase{"ShiftDigit", SDLK_1, KMOD_LSHIFT, '!', '1', '!'},
        KeyDownCase{"Accented", SDLK_e, 0, 0xE9, 'E', 0xE9},
        KeyDownCase{"Euro", SDLK_e, KMOD_MODE, 0x80, 'E', 0x80},
        KeyDownCase{"TextWithoutByte", SDLK_a, 0, 0, 'A', 0},
        KeyDownCase{"CtrlLetter", SDLK_c, KMOD_LCTRL, 0, 'C', 3},
        KeyDownCase{"CtrlShiftLetter", SDLK_z, KMOD_RCTRL | KMOD_SHIFT, 0, 'Z',
                    26},
        KeyDownCase{"CtrlBracket", SDLK_LEFTBRACKET, KMOD_CTRL, 0, 0xDB, 0x1B},
        KeyDownCase{"CtrlBackslash", SDLK_BACKSLASH, KMOD_CTRL, 0, 0xDC, 0x1C},
        KeyDownCase{"CtrlCloseBracket", SDLK_RIGHTBRACKET, KMOD_CTRL, 0, 0xDD,
                    0x1D},
        KeyDownCase{"CtrlShiftBracket", SDLK_LEFTBRACKET,
                    KMOD_CTRL | KMOD_SHIFT, 0, 0xDB, 0},
        KeyDownCase{"CtrlCaret", SDLK_6, KMOD_CTRL | KMOD_SHIFT, 0, '6', 0x1E},
        KeyDownCase{"CtrlUnderscore", SDLK_MINUS, KMOD_CTRL | KMOD_LSHIFT, 0,
                    0xBD, 0x1F},
        KeyDownCase{"CtrlSix", SDLK_6, KMOD_CTRL, 0, '6', 0},
        KeyDownCase{"CtrlMinus", SDLK_MINUS, KMOD_CTRL, 0, 0xBD, 0},
        // Windows types NUL, which a line would read as a break.
        KeyDownCase{"CtrlAt", SDLK_2, KMOD_CTRL | KMOD_SHIFT, 0, '2', 0},
        KeyDownCase{"CtrlEnter", SDLK_RETURN, KMOD_CTRL, 0, VK_RETURN, '\n'},
        KeyDownCase{"CtrlDigit", SDLK_1, KMOD_CTRL, 0, '1', 0},
        KeyDownCase{"Enter", SDLK_RETURN, 0, 0, VK_RETURN, '\r'},
        KeyDownCase{"KeypadEnter", SDLK_KP_ENTER, 0, 0, VK_RETURN, '\r'},
        KeyDownCase{"Backspace", SDLK_BACKSPACE, 0, 0, VK_BACK, '\b'},
        KeyDownCase{"Tab", SDLK_TAB, 0, 0, VK_TAB, '\t'},
        KeyDownCase{"ShiftTab", SDLK_TAB, KMOD_SHIFT, 0, VK_TAB, '\t'},
        KeyDownCase{"Escape", SDLK_ESCAPE, 0, 0, VK_ESCAPE, 0x1B},
        KeyDownCase{"Space", SDLK_SPACE, 0, ' ', VK_SPACE, ' '},
        KeyDownCase{"Delete", SDLK_DELETE, 0, 0, VK_DELETE, 0},
        KeyDownCase{"FunctionKey", SDLK_F5, 0, 0, VK_F5, 0},
        KeyDownCase{"Shift", SDLK_LSHIFT, KMOD_LSHIFT, 0, VK_SHIFT, 0},
        KeyDownCase{"KeypadDigit", SDLK_KP_4, KMOD_NUM, '4', VK_NUMPAD0 + 4,
                    '4'},
        KeyDownCase{"AltLetterForMenu", SDLK_f, KMOD_LALT, 'f', 'F', 'f'},
        KeyDownCase{"AltF4", SDLK_F4, KMOD_LALT, 0, VK_F4, 0},
        KeyDownCase{"CtrlAltLetter", SDLK_x, KMOD_CTRL | KMOD_ALT, 'x', 'X',
                    'x'},
        KeyDownCase{"UnknownKeyFromText", SDLK_UNKNOWN, 0, 'q', 'Q', 'q'},
        KeyDownCase{"UnknownKeyPunctuation", SDLK_UNKNOWN, 0, '~', 0, '~'}),
    [](const testing::TestParamInfo<KeyDownCase>& info) {
      // Replaces the default numbering, so a failure reads "CtrlSix" and not an index that shifts
      // when rows are inserted.
      return info.param.name;
    });

}  // namespace
