// Installed font files, found with fontconfig.
#pragma once

#include <string>
#include <vector>

namespace wpl::gdi {

struct FontFile {
  std::string path;
  std::string family;
};

// The files fontconfig offers for a pattern ("Terminus:style=Medium",
// "monospace"), best match first.
std::vector<FontFile> MatchingFontFiles(const std::string& pattern);

// Frees fontconfig's configuration and caches, for a program done looking
// fonts up; the next lookup reads them again.
void EndFontLookups();

}  // namespace wpl::gdi
