#include "screen/key_events.h"

namespace wpl {
namespace {

WORD VirtualKeyFromChar(BYTE ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<WORD>(ch - 'a' + 'A');
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') {
    return ch;
  }
  return 0;
}

// The character Ctrl with this key types on Windows' US layout, 0 for none.
// Ctrl+Shift+2 (Ctrl+@) types NUL there, which reads as a break on a line:
// none here.
BYTE ControlChar(WORD vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<BYTE>(vk - 'A' + 1);
  switch (vk) {
    case kVkOemOpenBracket:
      return shift ? 0 : 0x1B;
    case kVkOemBackslash:
      return shift ? 0 : 0x1C;
    case kVkOemCloseBracket:
      return shift ? 0 : 0x1D;
    case '6':  // Ctrl+^
      return shift ? 0x1E : 0;
    case kVkOemMinus:  // Ctrl+_
      return shift ? 0x1F : 0;
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return '\n';
    case VK_BACK:
      return 0x7F;
    default:
      return 0;
  }
}

// The character of a key that types no text of its own.
BYTE PlainKeyChar(WORD vk) {
  switch (vk) {
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return '\b';
    case VK_TAB:
      return '\t';
    case VK_ESCAPE:
      return 0x1B;
    default:
      return 0;
  }
}

}  // namespace

InputEvent KeyDownFromVirtualKey(WORD vk, KeyModifiers mods, bool repeat,
                                 BYTE typed) {
  InputEvent event;
  event.type = InputEvent::Type::KeyDown;
  event.repeat = repeat;
  event.vk = vk != 0 ? vk : VirtualKeyFromChar(typed);
  if (mods.ctrl && !mods.alt) {
    event.ch = ControlChar(event.vk, mods.shift);
  } else if (typed != 0) {
    event.ch = typed;
  } else if (!mods.ctrl) {
    event.ch = PlainKeyChar(event.vk);
  }
  return event;
}

InputEvent KeyUpFromVirtualKey(WORD vk) {
  InputEvent up;
  up.type = InputEvent::Type::KeyUp;
  up.vk = vk;
  return up;
}

}  // namespace wpl
