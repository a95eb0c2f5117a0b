/*
 * Formats a port's message into a fixed 512-byte buffer, cutting longer text, and prints it behind
 * the port's name and line.
 */
#include "serial/port_report.h"

#include <cstdio>

#include "report/report.h"
#include "serial/devices.h"

namespace wpl::serial {

void ReportPort(int index, const std::string& line, const char* pszFormat,
                va_list args) {
  char szText[512];
  vsnprintf(szText, sizeof szText, pszFormat, args);
  wpl::Report("%s (%s): %s", ComPortName(index), line.c_str(), szText);
}

}  // namespace wpl::serial
