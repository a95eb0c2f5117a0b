// The one way the platform speaks to the user on stderr: every line starts
// with the same prefix, whatever part of the layer writes it.
#pragma once

#include <string>

namespace wpl {

// The line Report writes for `text`, newline included.
std::string ReportLine(const std::string& text);

// Writes one printf-formatted line to stderr.
void Report(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

}  // namespace wpl
