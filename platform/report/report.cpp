#include "report/report.h"

#include <cstdarg>
#include <cstdio>

namespace wpl {

namespace {

constexpr char kPrefix[] = "wpl: ";

}  // namespace

std::string ReportLine(const std::string& text) {
  return kPrefix + text + "\n";
}

void Report(const char* pszFormat, ...) {
  char szText[1024];
  va_list args;
  va_start(args, pszFormat);
  vsnprintf(szText, sizeof szText, pszFormat, args);
  va_end(args);
  // One write, so that lines from a test's child processes do not mix.
  std::fputs(ReportLine(szText).c_str(), stderr);
}

}  // namespace wpl
