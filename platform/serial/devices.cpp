/*
 * Maps port names to indices, and indices to names and device paths, through one table.
 * ComPortName and ComPortPath index it unchecked, so the -1 of ComPortIndex must not reach them.
 */
#include "serial/devices.h"

#include <cstdlib>

namespace wpl::serial {

namespace {

struct ComPort {
  const char* pszName;
  const char* pszVariable;
  const char* pszDefaultPath;
};

constexpr ComPort kPorts[kComPorts] = {
    {"COM1", "WPL_COM1", "/dev/ttyS0"},
    {"COM2", "WPL_COM2", "/dev/ttyS1"},
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

int ComPortIndex(std::string_view name) {
  if (name.size() == 5 && name[4] == ':') name.remove_suffix(1);
  // Past this test the name is as long as each table entry, so the comparison below cannot read
  // beyond it.
  if (name.size() != 4) return -1;
  for (int i = 0; i < kComPorts; ++i) {
    std::string_view port = kPorts[i].pszName;
    bool fSame = true;
    for (size_t k = 0; k < port.size(); ++k) fSame &= Upper(name[k]) == port[k];
    if (fSame) return i;
  }
  return -1;
}

const char* ComPortName(int index) { return kPorts[index].pszName; }

std::string ComPortPath(int index) {
  const char* psz = std::getenv(kPorts[index].pszVariable);
  return psz && *psz ? psz : kPorts[index].pszDefaultPath;
}

}  // namespace wpl::serial
