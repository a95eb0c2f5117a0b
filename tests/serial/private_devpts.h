// Pseudo-terminal numbers of this process's own: a mount namespace with a
// fresh devpts instance, so that a test can make a number be handed out
// again without touching the terminals of anyone else on the machine.
#pragma once

#include <string>

namespace serial_test {

// Enters the namespace once per process; afterwards the first free number
// is 0 and posix_openpt hands out the lowest free one.  False, with the
// reason in `*pWhy`, when the system does not allow it.
bool EnterPrivateDevpts(std::string* pWhy);

}  // namespace serial_test
