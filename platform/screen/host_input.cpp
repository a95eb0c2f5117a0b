/*
 * Queues input events in arrival order until Take removes them. Key presses also leave their
 * virtual key in a table by key code, which the release or ReleaseHeldKeys reads and clears, so
 * that a press and its release agree even if the host reports another key by then.
 */
#include "screen/host_input.h"

#include "screen/key_events.h"

namespace wpl {

bool HostInput::Take(InputEvent* pEvent) {
  if (pending_.empty()) return false;
  *pEvent = pending_.front();
  pending_.pop_front();
  return true;
}

void HostInput::PushMouse(InputEvent::Type type, POINT pt, int button) {
  InputEvent event;
  event.type = type;
  event.x = pt.x;
  event.y = pt.y;
  event.button = button;
  pending_.push_back(event);
}

void HostInput::PushWheel(POINT pt, int notches) {
  InputEvent wheel;
  wheel.type = InputEvent::Type::Wheel;
  wheel.x = pt.x;
  wheel.y = pt.y;
  wheel.wheel = notches;
  pending_.push_back(wheel);
}

void HostInput::PushClose() {
  InputEvent close;
  close.type = InputEvent::Type::CloseRequest;
  pending_.push_back(close);
}

void HostInput::PushExposed(const RECT& rcScreen) {
  InputEvent exposed;
  exposed.type = InputEvent::Type::Exposed;
  exposed.rcExposed = rcScreen;
  pending_.push_back(exposed);
}

void HostInput::PushText(std::string_view cp1252) {
  for (char c : cp1252) {
    InputEvent down =
        KeyDownFromVirtualKey(0, KeyModifiers{}, false, static_cast<BYTE>(c));
    pending_.push_back(down);
    pending_.push_back(KeyUpFromVirtualKey(down.vk));
  }
}

void HostInput::PushKeyDown(unsigned code, const InputEvent& down) {
  if (down.vk != 0 && Index(code)) held_[code] = down.vk;
  if (down.vk != 0 || down.ch != 0) pending_.push_back(down);
}

void HostInput::PushKeyUp(unsigned code, WORD vk) {
  // The remembered key wins over `vk`; clearing it keeps ReleaseHeldKeys from sending a second
  // release.
  if (Index(code) && held_[code] != 0) {
    vk = held_[code];
    held_[code] = 0;
  }
  if (vk != 0) pending_.push_back(KeyUpFromVirtualKey(vk));
}

void HostInput::ReleaseHeldKeys() {
  for (WORD& vk : held_) {
    if (vk == 0) continue;
    pending_.push_back(KeyUpFromVirtualKey(vk));
    vk = 0;
  }
}

}  // namespace wpl
