// The caret: one for the desktop, owned by one window, blinking on the
// backend's clock; the compositor draws it inverted over its window.
#pragma once

#include <cstdint>
#include <optional>

#include "screen/compositor.h"
#include "windows.h"

namespace wpl::user {

// Turns the blink phase when it is due.
void BlinkCaret(uint64_t now);
// When the loop must wake for the next blink, given the wake-up it makes
// anyway (a timer's): a blink due a little before that one waits for it.
std::optional<uint64_t> NextCaretBlink(std::optional<uint64_t> wake);
// The caret's overlay, when hwnd owns it and it shows: rc and mask set,
// rcClip the part of the screen it may cover.
std::optional<Overlay> CaretOverlay(HWND hwnd, const RECT& rcClip);
HWND CaretOwner();
// Destroys the caret when hwnd or a window inside it owns it.
void DestroyCaretWithin(HWND hwnd);

}  // namespace wpl::user
