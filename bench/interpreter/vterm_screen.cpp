#include "vterm_screen.h"

#include <vterm.h>

namespace zovbench {

VTermScreen25x80::VTermScreen25x80() : vt_(vterm_new(25, 80)) {
  vterm_set_utf8(vt_, 1);
  vterm_screen_reset(vterm_obtain_screen(vt_), 1);
}

VTermScreen25x80::~VTermScreen25x80() { vterm_free(vt_); }

void VTermScreen25x80::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

}  // namespace zovbench
