// A long session: the terminal and ten viewers opened and closed a thousand
// times leave every handle table and every memory count where it was, and
// the leak checker of a sanitized build finds nothing left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "app/zov1ids.h"
#include "gdi/object_table.h"
#include "heap_count.h"
#include "kernel/memory.h"
#include "program_fixture.h"
#include "user/core/timer.h"
#include "user/core/wnd.h"
#include "user/menus/menu_table.h"
#include "viewer/viewwnd.h"

namespace zovtest {
namespace {

struct Counts {
  size_t windows, gdiObjects, timers, menus, globalBlocks, localBlocks;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << c.windows << " windows, " << c.gdiObjects << " GDI objects, "
            << c.timers << " timers, " << c.menus << " menus, "
            << c.globalBlocks << " global and " << c.localBlocks
            << " local blocks";
}

Counts Live() {
  return Counts{
      wpl::user::LiveWindows(),        wpl::gdi::Objects().LiveObjects(),
      wpl::user::LiveTimers(),         wpl::menu::LiveMenus(),
      wpl::kernel::LiveGlobalBlocks(), wpl::kernel::LiveLocalBlocks()};
}

constexpr int kRounds = 1000;

TEST(Soak, ATerminalAndTenViewersAThousandTimesLeaveNothingBehind) {
  ProgramRun run(ListOf(12));
  // A small screen: the same windows and handles, with less to allocate
  // and compose for each.
  run.options.cxScreen = 640;
  run.options.cyScreen = 480;
  for (int i = 0; i < 12; i++) {
    char szName[16];
    snprintf(szName, sizeof szName, "ITEM%02d.TXT", i);
    std::string text = "1\r\n";
    for (int l = 0; l < 40; l++)
      text += "item line " + std::to_string(l) + "\r\n";
    run.dir.Write(szName, text);
  }
  run.Start([&](Driver& d) {
    // One round: the terminal opens from its menu and shows a few bytes,
    // ten viewers open on the marked items, then every window closes as
    // its user closes it.
    auto round = [&] {
      HWND hTerm = OpenTerminal(d);
      ASSERT_TRUE(hTerm);
      run.host.Send("\033[2J\033[5;5Hsoak\r\n");
      Tick(d);
      d.Type("k");
      PostMessage(hWndMain, WM_COMMAND, IDM_SELECTALL, 0);
      // All ten at once, as a quick user opens them: the screen is
      // composed once for them.
      for (int i = 0; i < MAX_VIEWS; i++)
        PostMessage(hWndMain, WM_COMMAND, IDM_VIEW, 0);
      d.Settle();
      ASSERT_EQ(nViewWindows, MAX_VIEWS);
      for (HWND hView : hWndViews) PostMessage(hView, WM_CLOSE, 0, 0);
      PostMessage(hTerm, WM_CLOSE, 0, 0);
      d.Settle();
      ASSERT_EQ(nViewWindows, 0);
      ASSERT_EQ(nTermWindows, 0);
      run.host.Received();
    };
    // The first rounds fill what is made once and kept: caches, queues
    // grown to their size.
    for (int i = 0; i < 10; i++) ASSERT_NO_FATAL_FAILURE(round());
    Counts before = Live();
#ifndef ZOV_LEAK_CHECKER
    size_t nHeapBefore = LiveHeapBlocks();
#endif
    for (int i = 10; i < kRounds; i++)
      ASSERT_NO_FATAL_FAILURE(round()) << "round " << i;
    EXPECT_EQ(Live(), before);
#ifndef ZOV_LEAK_CHECKER
    EXPECT_EQ(LiveHeapBlocks(), nHeapBefore) << "blocks of the C++ heap";
#endif
  });
}

}  // namespace
}  // namespace zovtest
