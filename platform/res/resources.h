// The program's resources: the .res data linked into it, registered once at
// start-up and looked up by type and name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "wpl/host.h"

namespace wpl::res {

// Takes the program's compiled resources.  Malformed data is refused: the
// reason goes to stderr, the program then has no resources and false is
// returned.  The data must stay valid for the run (linked data does).
bool SetProgramResources(ResourceBlob blob);

// Counts the calls of SetProgramResources, so that what was built from
// resources can tell they were replaced.
unsigned Generation();

// The data of the resource of `type` called `name`: a name compared without
// regard to case ("#12" means ordinal 12), or an ordinal made with
// MAKEINTRESOURCE.  Nothing for a resource the program does not have.
std::optional<std::span<const uint8_t>> Find(WORD type, LPCSTR name);

// The name of the first resource of `type` in the program's resources, as
// Find takes it ("#12" for an ordinal); nothing when it has none.  The
// first icon is the one a desktop shows for the program.
std::optional<std::string> FirstName(WORD type);

// Whether a name is an ordinal made with MAKEINTRESOURCE rather than text.
bool IsOrdinalName(LPCSTR name);
// A name as messages show it: "#12" for ordinal 12, text as it is.
std::string NameForMessages(LPCSTR name);

}  // namespace wpl::res
