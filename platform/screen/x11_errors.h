// Xlib's default error handler ends the process, for any error a request
// brings back.  SDL wakes a waiting event
// loop from another thread by sending an event to the host window over a
// second connection; when that event is handled by the server after the
// window has gone (a wake-up just before the window closes), the error
// arrives as SDL shuts down and would turn a clean exit into exit code 1.
#pragma once

namespace wpl {

// Makes Xlib pass over that one error, a BadWindow for a SendEvent; every
// other error still goes to the handler that was there before.
void IgnoreLateWakeUpErrors();

// For the display on Xlib itself: an error is reported and the session goes
// on.  A window of another program that went away while we answered it (a
// clipboard request) is no error of ours and is passed over silently.
void ReportXErrors();

}  // namespace wpl
