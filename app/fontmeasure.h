// The system font's cell and the margins that the windows lay their text
// out with, taken once from a device context.
#pragma once

#include <windows.h>

// Sets cyLine, cxChar, yMargin and xMargin from hDC's font.
void MeasureSystemFont(HDC hDC);
