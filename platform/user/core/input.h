// Input from the display: events wait in arrival order and become mouse and
// keyboard messages one at a time, when the queue reaches them, so that each
// goes where the desktop stands at that moment (capture, focus, the window
// under the pointer).  Also the state GetKeyState and GetCursorPos report.
#pragma once

#include "screen/backend.h"
#include "user/core/message_queue.h"
#include "windows.h"

namespace wpl::user {

void QueueInputEvent(const InputEvent& ev);
// The next input message the filter accepts of those made from events so
// far.  Without fRemove the message stays queued.
bool TakeInputMessage(const MsgFilter& filter, bool fRemove, MSG* pMsg);
// When no message made from earlier events waits, turns the next waiting
// event into its message (some make none).  False when no event waits.
bool ConvertNextInputEvent();
// Removes the input messages queued for hwnd.
void PurgeInputFor(HWND hwnd);

POINT CursorPos();
// The mouse-key flags (MK_...) of the buttons and Shift and Ctrl right now.
WORD MouseKeyFlags();

}  // namespace wpl::user
