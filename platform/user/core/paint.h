// Update regions and WM_PAINT.
#pragma once

#include "user/core/message_queue.h"
#include "user/core/wnd.h"
#include "windows.h"

namespace wpl::user {

// Adds a rectangle (client coordinates) to the update region.
void InvalidateClient(Wnd& w, const RECT& rc, bool fErase);
void InvalidateWholeClient(Wnd& w, bool fErase);
// The window that should get WM_PAINT next, as a message.
bool NextPaintMessage(const MsgFilter& filter, MSG* pMsg);
// Frees the DCs a window handed out.
void ReleaseAllDCs(Wnd& w);

}  // namespace wpl::user
