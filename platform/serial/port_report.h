// The stderr lines of a port, each naming the port and its line:
// "wpl: COM1 (/dev/ttyUSB0): ...".
#pragma once

#include <cstdarg>
#include <string>

namespace wpl::serial {

void ReportPort(int index, const std::string& line, const char* pszFormat,
                va_list args);

}  // namespace wpl::serial
