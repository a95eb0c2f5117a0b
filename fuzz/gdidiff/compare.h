// The model's canvas against the real surface, pixel by pixel.
#pragma once

#include "reference.h"
#include "wpl/surface.h"

// A finding (naming the canvas and `when`) on the first pixel that differs,
// or that the model changed and the surface's damage does not hold.
void ComparePixels(const reference::Canvas& model, const wpl::Surface& real,
                   int canvas, const char* when);
