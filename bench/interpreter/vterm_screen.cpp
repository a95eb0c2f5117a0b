/*
 * Runs a libvterm instance and hands what it reports to a VTermPainter, passed as the callbacks'
 * user pointer. The painter is called from inside vterm_input_write, so when that returns the
 * changes are already drawn or marked. Characters and cursor are read from libvterm itself and
 * need no painter.
 */
#include "vterm_screen.h"

#include <vterm.h>

namespace zovbench {

namespace {

constexpr std::string_view kNoAutoWrap = "\033[?7l";

VTermPainter* PainterOf(void* user) { return static_cast<VTermPainter*>(user); }

int DrawDamage(VTermRect rect, void* user) {
  for (int row = rect.start_row; row < rect.end_row; ++row)
    PainterOf(user)->Draw(row, rect.start_col, rect.end_col);
  return 1;
}

int MoveRect(VTermRect dest, VTermRect src, void* user) {
  PainterOf(user)->Move(dest.start_row, dest.start_col, src.start_row,
                        src.start_col, dest.end_row - dest.start_row,
                        dest.end_col - dest.start_col);
  // A nonzero result tells libvterm the move is done; on zero it would report the destination as
  // damage instead.
  return 1;
}

int MarkDamage(VTermRect rect, void* user) {
  PainterOf(user)->Mark(rect.start_row, rect.end_row, rect.start_col,
                        rect.end_col);
  return 1;
}

// Without a moverect callback libvterm reports a scroll as damage of all it
// moved, which marks those rows to draw again.
const VTermScreenCallbacks kAtOnce = {DrawDamage, MoveRect, nullptr, nullptr,
                                      nullptr,    nullptr,  nullptr, nullptr};
const VTermScreenCallbacks kMarking = {MarkDamage, nullptr, nullptr, nullptr,
                                       nullptr,    nullptr, nullptr, nullptr};

}  // namespace

VTermScreen25x80::VTermScreen25x80(Drawing drawing)
    : vt_(vterm_new(VTermPainter::kRows, VTermPainter::kCols)),
      screen_(vterm_obtain_screen(vt_)),
      drawing_(drawing) {
  vterm_set_utf8(vt_, 1);
  if (drawing != Drawing::None) {
    painter_ = std::make_unique<VTermPainter>(screen_);
    vterm_screen_set_callbacks(
        screen_, drawing == Drawing::AtOnce ? &kAtOnce : &kMarking,
        painter_.get());
  }
  // The callbacks are in place by now, so the erasing this hard reset does reaches the painter.
  // Automatic wrap is turned off only afterwards, because the reset turns it on.
  vterm_screen_reset(screen_, 1);
  vterm_input_write(vt_, kNoAutoWrap.data(), kNoAutoWrap.size());
  // Draws what the reset marked, so that Pixels is current even before the first Feed.
  if (drawing == Drawing::OncePerRead) painter_->DrawMarked();
}

// This frees the screen layer too, so screen_ is not released on its own.
VTermScreen25x80::~VTermScreen25x80() { vterm_free(vt_); }

void VTermScreen25x80::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  if (drawing_ == Drawing::OncePerRead) painter_->DrawMarked();
}

char VTermScreen25x80::CharAt(int row, int col) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  return CharOf(cell);
}

int VTermScreen25x80::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int VTermScreen25x80::CursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

const wpl::Surface* VTermScreen25x80::Pixels() const {
  return painter_ ? &painter_->Pixels() : nullptr;
}

}  // namespace zovbench
