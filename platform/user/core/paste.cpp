#include "user/core/paste.h"

#include <algorithm>
#include <deque>
#include <string_view>

#include "serial/line_rate.h"
#include "user/core/clipboard.h"
#include "user/core/clipboard_text.h"
#include "user/core/desktop_state.h"
#include "user/core/input.h"
#include "user/core/message_queue.h"
#include "windows.h"

namespace wpl::user {

namespace {

// Without an open line, fast, but one character at a time all the same.
constexpr uint64_t kFastestCharMicros = 1000;

struct Key {
  WORD vk;
  BYTE ch;
};

struct PasteState {
  std::deque<Key> keys;
  uint64_t nextDueMicros = 0;
};
PasteState& State() { return DesktopPart<PasteState>(); }

// The key that types a character; none for a control character.  Only
// letters, digits, space, Enter and Tab get their own virtual key: every
// other character comes without one, so that none reads as a key the
// program gives a meaning of its own (a '(' is not the Down arrow).
std::optional<Key> KeyFor(BYTE ch) {
  if (ch >= 'a' && ch <= 'z') return Key{static_cast<WORD>(ch - 'a' + 'A'), ch};
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return Key{ch, ch};
  if (ch == ' ') return Key{VK_SPACE, ch};
  if (ch == '\t') return Key{VK_TAB, ch};
  if (ch == '\r' || ch == '\n') return Key{VK_RETURN, '\r'};
  if (ch < 0x20 || ch == 0x7F) return std::nullopt;
  return Key{0, ch};
}

void QueueKey(const Key& k) {
  InputEvent down;
  down.type = InputEvent::Type::KeyDown;
  down.vk = k.vk;
  down.ch = k.ch;
  QueueInputEvent(down);
  InputEvent up;
  up.type = InputEvent::Type::KeyUp;
  up.vk = k.vk;
  QueueInputEvent(up);
}

bool ModifierDown() {
  return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

// Types the text (Windows-1252, CR LF lines) in place of a paste still
// going on.
void StartPaste(std::string_view ansi) {
  State().keys.clear();
  for (size_t i = 0; i < ansi.size(); ++i) {
    const BYTE ch = static_cast<BYTE>(ansi[i]);
    if (ch == '\n' && i > 0 && ansi[i - 1] == '\r') continue;  // one Enter
    if (std::optional<Key> k = KeyFor(ch)) State().keys.push_back(*k);
  }
  State().nextDueMicros = Now() * 1000;
}

}  // namespace

bool TakenForPaste(const InputEvent& ev) {
  using T = InputEvent::Type;
  const bool fPress = ev.type == T::KeyDown || ev.type == T::ButtonDown;
  if ((ev.type == T::ButtonDown || ev.type == T::ButtonUp) && ev.button == 2) {
    // Ctrl or Alt would turn the pasted letters into commands.
    if (ev.type == T::ButtonDown && !ModifierDown()) {
      StartPaste(AnsiTextFromHost(HostTextForMiddleClick().value_or("")));
    }
    return true;
  }
  if (fPress) State().keys.clear();
  return false;
}

void TypeDuePaste(uint64_t now) {
  const uint64_t nowMicros = now * 1000;
  if (State().keys.empty() || State().nextDueMicros > nowMicros) return;
  QueueKey(State().keys.front());
  State().keys.pop_front();
  // A late character does not hurry the next: the line gets no burst.
  State().nextDueMicros =
      std::max(State().nextDueMicros, nowMicros) +
      std::max(serial::SlowestOpenLineCharMicros(), kFastestCharMicros);
}

std::optional<uint64_t> NextPasteDue() {
  if (State().keys.empty()) return std::nullopt;
  return (State().nextDueMicros + 999) / 1000;
}

}  // namespace wpl::user
