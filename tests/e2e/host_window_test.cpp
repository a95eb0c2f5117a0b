// The program's host window on the host desktop: on the display asked for,
// Xlib's unless SDL's is, and carrying the program's icon, the same picture
// the program's minimized main window shows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "wait.h"
#include "zov1_fixture.h"

namespace zov1_e2e {
namespace {

using HostWindow = Zov1OnDisplay;

TEST_F(HostWindow, IsOnTheDisplayAskedFor) {
  const char* asked = std::getenv("E2E_DISPLAY_BACKEND");
  std::optional<e2e::Json> display = Session().Probe().Request("display");
  ASSERT_TRUE(display);
  EXPECT_EQ((*display)["backend"].AsString(), asked && *asked ? asked : "x11");
  EXPECT_EQ((*display)["driver"].AsString(), "x11");
}

TEST_F(HostWindow, CarriesTheProgramsIcon) {
  wpl::Surface icon;
  ASSERT_TRUE(Session().X().WindowIcon(Session().Program().Pid(), &icon));
  ASSERT_EQ(icon.cx, 32);
  ASSERT_EQ(icon.cy, 32);

  ASSERT_TRUE(ChooseMenu("alt+space", "n"));
  std::optional<e2e::Json> main;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        main = WaitForWindow("Zov1");
        return main && (*main)["iconic"].AsBool();
      },
      kMs));
  // The icon lies centred across the top of the minimized window, two
  // pixels down; every opaque pixel of the host's icon is the same there.
  const Box rc = BoxOf((*main)["rect"]);
  const int x0 = rc.left + (rc.right - rc.left - 32) / 2;
  const int y0 = rc.top + 2;
  int opaque = 0;
  std::string difference;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        std::optional<wpl::Surface> screen = Screen();
        if (!screen) return false;
        opaque = 0;
        for (int y = 0; y < 32; ++y) {
          for (int x = 0; x < 32; ++x) {
            const uint32_t px = icon.At(x, y);
            if (px >> 24 != 0xFF) continue;
            ++opaque;
            if ((px & 0xFFFFFF) != screen->At(x0 + x, y0 + y)) {
              difference = std::to_string(x) + "," + std::to_string(y);
              return false;
            }
          }
        }
        return true;
      },
      kMs))
      << "first difference at " << difference;
  EXPECT_GT(opaque, 32 * 32 / 2);
}

}  // namespace
}  // namespace zov1_e2e
