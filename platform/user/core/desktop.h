// The desktop a program runs on: one per run, on one display backend.  The
// host (wpl::RunProgram) and the headless test driver open it, run WinMain on
// it and close it.
#pragma once

#include <functional>

#include "screen/backend.h"
#include "windows.h"
#include "wpl/host.h"
#include "wpl/surface.h"

namespace wpl::user {

// Opens a fresh desktop on the backend: the screen has the backend's size,
// and no window, class, timer or caret exists yet.
void OpenDesktop(DisplayBackend& backend);
// Frees every window, class, timer, queued message and the caret without
// sending any message.  The desktop can be opened again afterwards.
void CloseDesktop();
bool DesktopOpen();
DisplayBackend& Backend();

// Calls the program's WinMain with instance 1 and no previous instance (each
// run is its own desktop) and returns its exit code.
int RunWinMain(WinMainProc pfnWinMain, LPSTR lpszCmdLine, int nCmdShow);

// Ends the session at the next wait for input, as a CloseRequest from the
// display does: WM_QUERYENDSESSION and then WM_ENDSESSION go to every
// top-level window, and then the session-end handler runs.  Safe to call
// from a signal handler.
void RequestEndSession();
// What runs once every top-level window has had WM_ENDSESSION.  The default
// ends the process with exit code 0; it must not return to the caller.
void SetSessionEndHandler(std::function<void()> handler);

// Brings the screen up to date (non-client areas, composition, the caret)
// and presents what changed.  Waiting for input does this by itself.
void ComposeScreen();
// Draws part of the screen again at the next composition: the display lost
// those pixels.
void RedrawScreen(const RECT& rcScreen);
// Draws the whole screen as the windows make it up now into `screen` (the
// display holds the only other picture of it); empty with no desktop.
void SnapshotScreen(Surface& screen);

struct Wnd;
// The surface that a DC on the window draws into.  The desktop is its one
// colour, without a surface of its own, until something draws on it.
Surface& SurfaceToDraw(Wnd& w);

// How many times MessageBeep sounded since the desktop was opened.
int BeepCount();

}  // namespace wpl::user
