// Device contexts on surfaces and PNG files of surfaces, for what draws off
// the screen: the windows' surfaces, tools that render to memory, tests that
// read pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "wpl/surface.h"

namespace wpl::gdi {

// A DC whose logical (0, 0) is `origin` on the surface, clipped to rcClip in
// surface coordinates (and always to the surface).  The surface must outlive
// the DC; it may be resized meanwhile.
HDC CreateSurfaceDC(Surface* s, POINT origin, const RECT& rcClip);
// Sets the clip rectangle of a surface DC, in surface coordinates.
void SetDCClip(HDC hdc, const RECT& rcClip);
// Frees a DC made by CreateSurfaceDC; the objects selected into it are
// released, not deleted.
void FreeSurfaceDC(HDC hdc);
// The surface a DC draws on (a memory DC's selected bitmap), or nullptr for a
// handle that is not a DC.
Surface* DCSurface(HDC hdc);

// A DC on a device without pixels: it keeps its state and answers queries as
// any DC does, and all its drawing is clipped away.  It measures what a
// caller costs without the pixels.  Freed with FreeSurfaceDC.
HDC CreateNullDC();

// The pixels of a bitmap (a monochrome bitmap holds only 0x000000 and
// 0xFFFFFF), or nullptr for a handle that is not a bitmap.
const Surface* BitmapSurface(HBITMAP hbm);

// PNG files and in-memory PNG data of a surface (8-bit RGB).
bool WritePng(const Surface& s, const std::string& path);
std::vector<uint8_t> EncodePng(const Surface& s);
// Reads PNG data of any colour type into a surface; false if it is not PNG.
bool DecodePng(const std::vector<uint8_t>& data, Surface& out);
bool ReadPng(const std::string& path, Surface& out);

}  // namespace wpl::gdi
