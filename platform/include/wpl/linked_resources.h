// The .res data that wpl_add_resources() (cmake/WplResources.cmake) links
// into a target, for its main() to hand to wpl::RunProgram.
#pragma once

#include "wpl/host.h"

extern "C" const unsigned char wpl_res_linked_begin[];
extern "C" const unsigned char wpl_res_linked_end[];

namespace wpl::res {

inline ResourceBlob LinkedResources() {
  return {wpl_res_linked_begin,
          static_cast<size_t>(wpl_res_linked_end - wpl_res_linked_begin)};
}

}  // namespace wpl::res
