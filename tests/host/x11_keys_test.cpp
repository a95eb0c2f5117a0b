// Before Xlib, whose None macro would rename a type of its own.
#include <gtest/gtest.h>

// clang-format off
#include "screen/x11_keys.h"
// clang-format on

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// One keysym with the Num Lock state and the virtual key expected, 0 for none.
struct VkCase {
  KeySym sym;
  bool numLock;
  WORD vk;
};

void PrintTo(const VkCase& c, std::ostream* os) {
  // XKeysymToString returns null for a keysym without a name, NoSymbol among them, and streaming a
  // null char pointer is undefined.
  const char* name = XKeysymToString(c.sym);
  *os << (name ? name : "NoSymbol") << (c.numLock ? " with Num Lock" : "");
}

class X11VirtualKey : public testing::TestWithParam<VkCase> {};

TEST_P(X11VirtualKey, Maps) {
  EXPECT_EQ(wpl::VirtualKeyFromKeysym(GetParam().sym, GetParam().numLock),
            GetParam().vk);
}

// Keysyms differ by case, so XK_a and XK_Q both appear and both must give the upper-case letter.
// XK_ISO_Left_Tab is what X commonly reports for Shift+Tab and must still count as Tab. F12 is the
// last function key expected to map; F13 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, X11VirtualKey,
    testing::Values(
        VkCase{XK_a, false, 'A'}, VkCase{XK_z, false, 'Z'},
        VkCase{XK_Q, false, 'Q'}, VkCase{XK_0, false, '0'},
        VkCase{XK_9, false, '9'}, VkCase{XK_F1, false, VK_F1},
        VkCase{XK_F10, false, VK_F10}, VkCase{XK_F12, false, VK_F12},
        VkCase{XK_F13, false, 0}, VkCase{XK_Prior, false, VK_PRIOR},
        VkCase{XK_Next, false, VK_NEXT}, VkCase{XK_Home, false, VK_HOME},
        VkCase{XK_End, false, VK_END}, VkCase{XK_Insert, false, VK_INSERT},
        VkCase{XK_Delete, false, VK_DELETE}, VkCase{XK_Left, false, VK_LEFT},
        VkCase{XK_Up, false, VK_UP}, VkCase{XK_Right, false, VK_RIGHT},
        VkCase{XK_Down, false, VK_DOWN}, VkCase{XK_BackSpace, false, VK_BACK},
        VkCase{XK_Tab, false, VK_TAB}, VkCase{XK_ISO_Left_Tab, false, VK_TAB},
        VkCase{XK_Return, false, VK_RETURN},
        VkCase{XK_KP_Enter, false, VK_RETURN},
        VkCase{XK_Escape, false, VK_ESCAPE}, VkCase{XK_space, false, VK_SPACE},
        VkCase{XK_Shift_L, false, VK_SHIFT},
        VkCase{XK_Shift_R, false, VK_SHIFT},
        VkCase{XK_Control_L, false, VK_CONTROL},
        VkCase{XK_Control_R, false, VK_CONTROL},
        VkCase{XK_Alt_L, false, VK_MENU}, VkCase{XK_Alt_R, false, VK_MENU},
        VkCase{XK_Caps_Lock, false, VK_CAPITAL},
        VkCase{XK_Num_Lock, false, VK_NUMLOCK},
        // The keypad by either of its keysyms, following Num Lock.
        VkCase{XK_KP_Home, true, VK_NUMPAD0 + 7},
        VkCase{XK_KP_7, true, VK_NUMPAD0 + 7},
        VkCase{XK_KP_Home, false, VK_HOME}, VkCase{XK_KP_7, false, VK_HOME},
        VkCase{XK_KP_Insert, true, VK_NUMPAD0},
        VkCase{XK_KP_Insert, false, VK_INSERT},
        VkCase{XK_KP_Begin, false, VK_CLEAR},
        VkCase{XK_KP_Delete, true, VK_DECIMAL},
        VkCase{XK_KP_Decimal, false, VK_DELETE},
        VkCase{XK_KP_Add, false, VK_ADD},
        VkCase{XK_KP_Subtract, false, VK_SUBTRACT},
        VkCase{XK_KP_Multiply, false, VK_MULTIPLY},
        VkCase{XK_KP_Divide, false, VK_DIVIDE},
        VkCase{XK_semicolon, false, 0xBA}, VkCase{XK_equal, false, 0xBB},
        VkCase{XK_comma, false, 0xBC}, VkCase{XK_minus, false, 0xBD},
        VkCase{XK_period, false, 0xBE}, VkCase{XK_slash, false, 0xBF},
        VkCase{XK_grave, false, 0xC0}, VkCase{XK_bracketleft, false, 0xDB},
        VkCase{XK_backslash, false, 0xDC}, VkCase{XK_bracketright, false, 0xDD},
        VkCase{XK_apostrophe, false, 0xDE},
        // Keys the layer has no virtual key for: their text still types.
        VkCase{XK_dead_acute, false, 0}, VkCase{XK_Multi_key, false, 0},
        VkCase{XK_eacute, false, 0}, VkCase{NoSymbol, false, 0}));

// One key press as X reports it, with the virtual key and character the event must carry.
struct KeyDownCase {
  const char* name;
  KeySym sym;  // the key's first-level keysym
  // The modifier mask of an X key event. Mod2Mask stands for Num Lock in these tests and Mod5Mask
  // for the third level.
  unsigned state;
  const char* text;  // what the key typed, UTF-8
  WORD vk;
  BYTE ch;
};

void PrintTo(const KeyDownCase& c, std::ostream* os) { *os << c.name; }

class X11KeyDown : public testing::TestWithParam<KeyDownCase> {};

// The key's text goes through TypedText as the display passes it.
TEST_P(X11KeyDown, VirtualKeyAndCharacter) {
  // The virtual key comes from the unshifted keysym and the character from the text, so Shift+1
  // must give '1' and '!' in one event.
  const KeyDownCase& c = GetParam();
  const std::string typed = wpl::TypedText(c.text);
  // An event holds one character, so only the first byte of the text is passed, and 0 when nothing
  // printable is left. The cast to BYTE matters where char is signed: 0xE9 would otherwise be
  // negative.
  wpl::InputEvent event =
      wpl::X11KeyDownEvent(c.sym, c.state, (c.state & Mod2Mask) != 0, false,
                           typed.empty() ? 0 : static_cast<BYTE>(typed[0]));
  EXPECT_EQ(event.type, wpl::InputEvent::Type::KeyDown);
  EXPECT_EQ(event.vk, c.vk);
  EXPECT_EQ(event.ch, c.ch);
}

// Enter arrives with the text "\r", which TypedText drops, so '\r' has to be made again from the
// key. With Ctrl the same key gives '\n'. Delete arrives as 0x7F and must end with no character at
// all. UTF-8 is narrowed to one Windows-1252 byte: C3 A9 becomes 0xE9 and E2 82 AC becomes 0x80,
// while the infinity sign has no byte and leaves 0 beside a valid virtual key. Keypad End gives
// '1' under Num Lock and plain VK_END without.
INSTANTIATE_TEST_SUITE_P(
    Keys, X11KeyDown,
    testing::Values(
        KeyDownCase{"Letter", XK_a, 0, "a", 'A', 'a'},
        KeyDownCase{"ShiftLetter", XK_a, ShiftMask, "A", 'A', 'A'},
        KeyDownCase{"ShiftDigit", XK_1, ShiftMask, "!", '1', '!'},
        KeyDownCase{"Accented", XK_e, 0, "\xC3\xA9", 'E', 0xE9},
        KeyDownCase{"EuroOnThirdLevel", XK_e, Mod5Mask, "\xE2\x82\xAC", 'E',
                    0x80},
        KeyDownCase{"TextWithoutByte", XK_a, 0, "\xE2\x88\x9E", 'A', 0},
        // X types the control codes itself; they must not pass as text.
        KeyDownCase{"CtrlLetter", XK_c, ControlMask, "\x03", 'C', 3},
        KeyDownCase{"CtrlShiftLetter", XK_z, ControlMask | ShiftMask, "\x1A",
                    'Z', 26},
        KeyDownCase{"CtrlBracket", XK_bracketleft, ControlMask, "\x1B", 0xDB,
                    0x1B},
        KeyDownCase{"CtrlCaret", XK_6, ControlMask | ShiftMask, "\x1E", '6',
                    0x1E},
        KeyDownCase{"CtrlSix", XK_6, ControlMask, "", '6', 0},
        KeyDownCase{"CtrlAt", XK_2, ControlMask | ShiftMask, "", '2', 0},
        KeyDownCase{"CtrlEnter", XK_Return, ControlMask, "\r", VK_RETURN, '\n'},
        KeyDownCase{"Enter", XK_Return, 0, "\r", VK_RETURN, '\r'},
        KeyDownCase{"KeypadEnter", XK_KP_Enter, 0, "\r", VK_RETURN, '\r'},
        KeyDownCase{"Backspace", XK_BackSpace, 0, "\b", VK_BACK, '\b'},
        KeyDownCase{"Tab", XK_Tab, 0, "\t", VK_TAB, '\t'},
        KeyDownCase{"Escape", XK_Escape, 0, "\x1B", VK_ESCAPE, 0x1B},
        KeyDownCase{"Delete", XK_Delete, 0, "\x7F", VK_DELETE, 0},
        KeyDownCase{"Space", XK_space, 0, " ", VK_SPACE, ' '},
        KeyDownCase{"FunctionKey", XK_F5, 0, "", VK_F5, 0},
        KeyDownCase{"KeypadDigit", XK_KP_End, Mod2Mask, "1", VK_NUMPAD0 + 1,
                    '1'},
        KeyDownCase{"KeypadCursor", XK_KP_End, 0, "", VK_END, 0},
        KeyDownCase{"AltLetterForMenu", XK_f, Mod1Mask, "f", 'F', 'f'},
        KeyDownCase{"AltF4", XK_F4, Mod1Mask, "", VK_F4, 0},
        KeyDownCase{"CtrlAltLetter", XK_x, ControlMask | Mod1Mask, "x", 'X',
                    'x'},
        KeyDownCase{"UnknownKeyFromText", NoSymbol, 0, "q", 'Q', 'q'},
        KeyDownCase{"UnknownKeyPunctuation", NoSymbol, 0, "~", 0, '~'}),
    [](const testing::TestParamInfo<KeyDownCase>& info) {
      // The name ends the test's full name, so it must be unique and hold no spaces or
      // punctuation.
      return info.param.name;
    });

// Dropping is done character by character: "a\rb\x7F" loses two characters and keeps "ab", so one
// control code does not discard the text around it.
TEST(X11TypedText, KeepsPrintableWindows1252AndDropsControls) {
  const struct {
    const char* utf8;
    const char* cp1252;
  } cases[] = {{"abc", "abc"},
               {"\xC3\xA4\xE2\x82\xAC", "\xE4\x80"},  // a umlaut, euro sign
               {"a\rb\x7F", "ab"},
               {"\xE2\x88\x9E", ""},  // no byte for infinity
               {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(wpl::TypedText(c.utf8), c.cp1252) << c.utf8;
  }
}

// The strings have the form of XMODIFIERS: "@key=value" parts one after another. The im part may
// come at any place, and its value ends at the next '@', so "@im=fcitx@x=y" names fcitx. "none" is
// matched without regard to case. "@x=im" has im only as a value and names no server.
TEST(X11InputMethod, AServerIsNamedOnlyByANameOtherThanNone) {
  const struct {
    // Null stands for a variable that is not set and must be accepted like an empty one.
    const char* modifiers;
    bool server;
  } cases[] = {{nullptr, false},        {"", false},
               {"@im=none", false},     {"@im=NONE", false},
               {"@im=", false},         {"@im=ibus", true},
               {"@im=fcitx@x=y", true}, {"@x=y@im=kinput2", true},
               {"@x=im", false}};
  for (const auto& c : cases) {
    // The message needs its own null check, because streaming a null char pointer is undefined.
    EXPECT_EQ(wpl::NamesInputMethodServer(c.modifiers), c.server)
        << (c.modifiers ? c.modifiers : "(unset)");
  }
}

TEST(X11InputMethod, DeadKeysAndComposeStartASequence) {
  // Samples from the start and further up the dead-key range, plus Compose, which lies outside it.
  const KeySym starts[] = {XK_dead_grave, XK_dead_acute, XK_dead_greek,
                           XK_dead_longsolidusoverlay, XK_Multi_key};
  // XK_ISO_Level3_Shift is the near miss: 0xFE03 shares its high byte with the dead keys, which
  // begin at 0xFE50. A test of the high byte alone would take it for one.
  const KeySym others[] = {XK_a, XK_Shift_L, XK_ISO_Level3_Shift, XK_Return,
                           NoSymbol};
  for (KeySym sym : starts) EXPECT_TRUE(wpl::StartsCompose(sym)) << sym;
  for (KeySym sym : others) EXPECT_FALSE(wpl::StartsCompose(sym)) << sym;
}

}  // namespace
