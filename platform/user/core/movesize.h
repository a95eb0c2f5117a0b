// Moving and sizing a window with the mouse or the keyboard: a modal loop
// that shows the window's outline where it would go and places the window
// there when the user lets go.
#pragma once

#include <vector>

#include "screen/compositor.h"
#include "windows.h"

namespace wpl::user {

// SC_MOVE and SC_SIZE.  wHit is the low four bits of the command: for a move
// HTCAPTION when the mouse started it, for a size the edge (1 left, 2 right,
// 3 top, 4 top left, 5 top right, 6 bottom, 7 bottom left, 8 bottom right);
// 0 when the keyboard started it.
void RunMoveLoop(HWND hwnd, WORD wHit, POINT ptScreen);
void RunSizeLoop(HWND hwnd, WORD wEdge, POINT ptScreen);
// A press on a caption box: shown pressed while the pointer stays on it;
// true when the button was released there.
bool TrackCaptionBox(HWND hwnd, int ht);

// The outline being dragged, as overlays above every window.
void AddTrackingOverlays(std::vector<Overlay>& overlays, size_t aboveLayer);

}  // namespace wpl::user
