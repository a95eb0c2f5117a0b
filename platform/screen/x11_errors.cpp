/*
 * Holds two process-wide Xlib error handlers, of which the one installed last is in force: one
 * drops a single kind of error and passes the rest on, the other reports errors and lets the
 * process continue.
 */
#include "screen/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "report/report.h"

namespace wpl {

namespace {

XErrorHandler previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

int ReportXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow &&
      (error->request_code == X_SendEvent ||
       error->request_code == X_ChangeProperty)) {
    return 0;
  }
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  Report("the X server refused request %d: %s", error->request_code, text);
  return 0;
}

}  // namespace

void ReportXErrors() { XSetErrorHandler(ReportXError); }

void IgnoreLateWakeUpErrors() {
  XErrorHandler old = XSetErrorHandler(OnXError);
  // On a second call the old handler is OnXError itself; storing it would make it call itself
  // without end.
  if (old != OnXError) previousHandler = old;
}

}  // namespace wpl
