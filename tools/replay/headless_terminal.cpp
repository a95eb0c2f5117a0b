/*
 * Runs bytes through the program-wide terminal interpreter, one batch per call, drawing on
 * whatever context hdcTerm names.
 */
#include "headless_terminal.h"

#include "terminal/termscreen.h"
#include "wpl/surface_dc.h"

HeadlessTerminal::HeadlessTerminal() {
  if (bitmap_.IsOpen()) TermResetScreen();
}

HeadlessTerminal::~HeadlessTerminal() {
  // A different context, set through the static Feed, is left alone.
  if (bitmap_.IsOpen() && hdcTerm == bitmap_.Dc()) hdcTerm = 0;
}

void HeadlessTerminal::Feed(HDC hdc, std::string_view bytes) {
  hdcTerm = hdc;
  TermBeginBatch();
  TermProcessBytes(bytes.data(), (int)bytes.size());
  TermEndBatch();
}
