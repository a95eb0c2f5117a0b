// The host file that a file name of the program stands for.  The program
// writes names in the Windows character set and as DOS did (case-blind, a
// trailing dot for no extension); Linux tools write UTF-8 names in any case.
#pragma once

#include <string>
#include <string_view>

namespace wpl::kernel {

// The host path for the program's name: an existing file that the name
// matches (UTF-8 or the name's own bytes, in any case), or else the UTF-8
// path a new file of that name gets.
std::string HostPathOf(std::string_view name);

// A host path as the program reads names: Windows-1252, or the bytes as
// they are where the path is no UTF-8 the set can hold.
std::string ProgramNameOf(std::string_view hostPath);

}  // namespace wpl::kernel
