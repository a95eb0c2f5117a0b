// libvterm with its screen layer, the peer the interpreter is measured
// against: it keeps a 25 x 80 screen of cells and reports no damage to
// anyone, so it draws nothing.
#pragma once

#include <string_view>

struct VTerm;

namespace zovbench {

class VTermScreen25x80 {
 public:
  VTermScreen25x80();
  ~VTermScreen25x80();
  VTermScreen25x80(const VTermScreen25x80&) = delete;
  VTermScreen25x80& operator=(const VTermScreen25x80&) = delete;

  void Feed(std::string_view bytes);

 private:
  VTerm* vt_;
};

}  // namespace zovbench
