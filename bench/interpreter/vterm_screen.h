// libvterm with its screen layer, the peer the interpreter is measured
// against: a 25 x 80 screen of cells, with the automatic wrap at the last
// column off, as this terminal has none.  Bare, it reports its damage to
// no one and so draws nothing; otherwise a VTermPainter draws it.
#pragma once

#include <memory>
#include <string_view>

#include "vterm_painter.h"

namespace zovbench {

class VTermScreen25x80 {
 public:
  enum class Drawing {
    None,
    // Each change drawn as libvterm reports it; scrolls move the pixels.
    AtOnce,
    // Changes marked as they come and drawn at the end of each read.
    OncePerRead,
  };

  explicit VTermScreen25x80(Drawing drawing = Drawing::None);
  ~VTermScreen25x80();
  VTermScreen25x80(const VTermScreen25x80&) = delete;
  VTermScreen25x80& operator=(const VTermScreen25x80&) = delete;

  // False when a painter was asked for and could not make its bitmap.
  bool IsOpen() const { return !painter_ || painter_->IsOpen(); }
  // One read of the host's bytes.
  void Feed(std::string_view bytes);

  // The character in a cell, a space for an empty one.
  char CharAt(int row, int col) const;
  int CursorRow() const;
  int CursorCol() const;
  // What the painter has drawn; null without one.
  const wpl::Surface* Pixels() const;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  Drawing drawing_;
  std::unique_ptr<VTermPainter> painter_;
};

}  // namespace zovbench
