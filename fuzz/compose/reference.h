// The obvious composition the compositor is held to, and the comparison of
// two screens: kept out of the coverage, which the compositor's callers
// guide.
#pragma once

#include <vector>

#include "screen/compositor.h"
#include "wpl/surface.h"

// Draws the screen from scratch, pixel by pixel: black, then each layer
// bottom up where it lies, each overlay after the layer it is above.
void DrawReference(wpl::Surface& screen, const std::vector<wpl::Layer>& layers,
                   const std::vector<wpl::Overlay>& overlays);

// The first pixel, row by row, where two screens of one size differ.
bool FirstDifference(const wpl::Surface& a, const wpl::Surface& b, POINT* pAt);
