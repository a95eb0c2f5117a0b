/*
 * Takes line height, character width and the margins from a device context's current font.
 */
#include "app/fontmeasure.h"

#include "app/globals.h"

void MeasureSystemFont(HDC hDC) {
  TEXTMETRIC tm;
  GetTextMetrics(hDC, &tm);
  cyLine = tm.tmHeight + tm.tmExternalLeading;
  cxChar = tm.tmAveCharWidth;
  yMargin = cyLine / 4;
  xMargin = cxChar / 2;
}
