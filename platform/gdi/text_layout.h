// How DrawText breaks and shapes text, in character columns of the
// fixed-pitch system font.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace wpl::gdi {

struct TextLine {
  std::string shown;           // prefixes taken out, tabs expanded
  std::vector<int> underline;  // columns of the characters after an '&'
};

// The lines DrawText makes of text under `format` (DT_SINGLELINE,
// DT_WORDBREAK, DT_EXPANDTABS, DT_NOPREFIX) when `columns` characters fit
// across.  Line breaks are CR, LF and CR LF; a word too long for a line gets
// a line of its own.
std::vector<TextLine> LayoutText(std::string_view text, WORD format,
                                 int columns);

}  // namespace wpl::gdi
