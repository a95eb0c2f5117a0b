// The input a host window's events became that the desktop has not taken
// yet, and the keys held down on the host's keyboard, so that each release
// matches its press and a window losing the focus lets go of them all.
#pragma once

#include <array>
#include <deque>
#include <string_view>

#include "screen/backend.h"

namespace wpl {

class HostInput {
 public:
  // Key codes the host gives its physical keys lie below this.
  static constexpr unsigned kKeyCodes = 512;

  bool Empty() const { return pending_.empty(); }
  // The oldest event not taken; false when there is none.
  bool Take(InputEvent* pEvent);

  void PushMouse(InputEvent::Type type, POINT pt, int button);
  void PushWheel(POINT pt, int notches);
  void PushClose();
  // Screen pixels the host window lost and holds no copy of.
  void PushExposed(const RECT& rcScreen);
  // Text without a key of its own (an input method, a dead key's second
  // character), typed as keys of their own.
  void PushText(std::string_view cp1252);

  bool Held(unsigned code) const { return Index(code) && held_[code] != 0; }
  // A press of the key with that code; a key with neither a virtual key
  // nor a character gives no event.
  void PushKeyDown(unsigned code, const InputEvent& down);
  // Its release, with the virtual key it went down with, or `vk` for a key
  // that went down before the window had the keyboard.
  void PushKeyUp(unsigned code, WORD vk);
  void ReleaseHeldKeys();

 private:
  static bool Index(unsigned code) { return code < kKeyCodes; }

  std::deque<InputEvent> pending_;
  std::array<WORD, kKeyCodes> held_{};
};

}  // namespace wpl
