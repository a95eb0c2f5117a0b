// Which device a port name stands for: COM1 and COM2 in any case, with or
// without a colon, on /dev/ttyS0 and /dev/ttyS1 unless a setting names
// another device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "serial/devices.h"

namespace {

using wpl::serial::ComPortIndex;
using wpl::serial::ComPortPath;

TEST(ComPorts, NamesGiveTheirPorts) {
  const struct {
    const char* pszName;
    int index;
  } aCases[] = {{"COM1", 0},    {"com2", 1}, {"Com1:", 0},  {"COM2:", 1},
                {"COM3", -1},   {"COM", -1}, {"COM10", -1}, {"LPT1", -1},
                {"COM1::", -1}, {"", -1}};
  for (const auto& c : aCases)
    EXPECT_EQ(ComPortIndex(c.pszName), c.index) << '"' << c.pszName << '"';
}

TEST(ComPorts, DevicesAreTheSerialPortsUnlessASettingNamesOne) {
  unsetenv("WPL_COM1");
  unsetenv("WPL_COM2");
  EXPECT_EQ(ComPortPath(0), "/dev/ttyS0");
  EXPECT_EQ(ComPortPath(1), "/dev/ttyS1");
  setenv("WPL_COM1", "/dev/ttyUSB0", 1);
  setenv("WPL_COM2", "", 1);  // empty: as if unset
  EXPECT_EQ(ComPortPath(0), "/dev/ttyUSB0");
  EXPECT_EQ(ComPortPath(1), "/dev/ttyS1");
  unsetenv("WPL_COM1");
  unsetenv("WPL_COM2");
}

}  // namespace
