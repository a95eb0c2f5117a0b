// The 32-bit .res file format: a series of DWORD-aligned entries, each a
// header (sizes, type, name, flags, language) and its data, after an empty
// leading entry that marks the format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <windows.h>

namespace wpl::res {

// A type or name: a 16-bit ordinal or a string.
struct ResName {
  bool fOrdinal = false;
  WORD ordinal = 0;
  std::u16string text;
};

struct ResEntry {
  ResName type;
  ResName name;
  std::span<const uint8_t> data;  // points into the parsed file
};

// Splits a .res file into its entries (the leading marker left out).
// Refuses, with the reason in *pError, anything that is not the format or
// does not fit: a missing marker, truncated headers, sizes past the end,
// names without their end.
bool ParseResFile(std::span<const uint8_t> file, std::vector<ResEntry>* pOut,
                  std::string* pError);

}  // namespace wpl::res
