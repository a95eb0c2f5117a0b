// Cursors.  The pointer itself is the display's; a cursor handle names one
// of the standard shapes, and SetCursor remembers which one is current.
#include <cstddef>
#include <cstdint>

#include "user/core/desktop_state.h"
#include "windows.h"

namespace {

// Handles of the standard cursors: their resource numbers' order.
constexpr uintptr_t kStandard[] = {32512, 32513, 32514, 32515,
                                   32516, 32640, 32641};
struct CursorState {
  HCURSOR hCurrent = 1;  // the arrow
};
CursorState& State() { return wpl::user::DesktopPart<CursorState>(); }

}  // namespace

HCURSOR LoadCursor(HANDLE hInstance, LPCSTR lpCursorName) {
  // The program has no cursor resources of its own.
  if (hInstance) return 0;
  const auto id = reinterpret_cast<uintptr_t>(lpCursorName);
  for (size_t i = 0; i < sizeof kStandard / sizeof kStandard[0]; ++i) {
    if (kStandard[i] == id) return static_cast<HCURSOR>(i + 1);
  }
  return 0;
}

HCURSOR SetCursor(HCURSOR hCursor) {
  const HCURSOR prev = State().hCurrent;
  State().hCurrent = hCursor;
  return prev;
}
