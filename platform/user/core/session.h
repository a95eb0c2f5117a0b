// The end of the session, as the message loop sees it.
#pragma once

namespace wpl::user {

// When the end of the session was asked for: WM_QUERYENDSESSION and
// WM_ENDSESSION to every top-level window, then the session-end handler.
void RunEndSessionIfRequested();

}  // namespace wpl::user
