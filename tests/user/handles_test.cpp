// Handles of every kind: a freed handle stays refused after a new object of
// its kind is made, and a handle is refused where another kind is expected.
#include <functional>
#include <string>
#include <vector>

#include "test_windows.h"

using namespace usertest;
using wpl::headless::Driver;

namespace {

struct Kind {
  std::string name;
  std::function<HANDLE()> make;
  std::function<void(HANDLE)> free;
  // Whether the kind's own functions take h as a live object.
  std::function<bool(HANDLE)> live;
};

std::vector<Kind> Kinds() {
  return {
      {"window",
       [] { return MakeWindow("Test", "", WS_OVERLAPPED, 0, 0, 50, 50); },
       [](HANDLE h) { DestroyWindow(h); },
       [](HANDLE h) { return IsWindow(h); }},
      {"menu", [] { return CreateMenu(); }, [](HANDLE h) { DestroyMenu(h); },
       [](HANDLE h) { return GetMenuItemCount(h) != -1; }},
      {"brush", [] { return CreateSolidBrush(RGB(1, 2, 3)); },
       [](HANDLE h) { DeleteObject(h); },
       [](HANDLE h) {
         LOGBRUSH lb;
         return GetObject(h, sizeof lb, &lb) != 0;
       }},
      {"global memory", [] { return GlobalAlloc(GMEM_MOVEABLE, 16); },
       [](HANDLE h) { GlobalFree(h); },
       [](HANDLE h) { return GlobalSize(h) != 0; }},
      {"local memory", [] { return LocalAlloc(LMEM_MOVEABLE, 16); },
       [](HANDLE h) { LocalFree(h); },
       [](HANDLE h) { return LocalSize(h) != 0; }},
  };
}

TEST(Handles, AFreedHandleStaysRefusedAndKindsDoNotMix) {
  RunScript([](Driver&) {
    const std::vector<Kind> kinds = Kinds();
    std::vector<HANDLE> live;
    for (const Kind& k : kinds) {
      const HANDLE stale = k.make();
      ASSERT_NE(stale, 0) << k.name;
      k.free(stale);
      const HANDLE fresh = k.make();
      EXPECT_NE(fresh, stale) << k.name << ": the freed number came back";
      EXPECT_FALSE(k.live(stale)) << k.name << ": the stale handle works";
      EXPECT_TRUE(k.live(fresh)) << k.name;
      live.push_back(fresh);
    }
    for (size_t of = 0; of < kinds.size(); ++of) {
      for (size_t as = 0; as < kinds.size(); ++as) {
        if (of == as) continue;
        EXPECT_FALSE(kinds[as].live(live[of]))
            << "a " << kinds[of].name << " handle taken as a "
            << kinds[as].name;
      }
    }
    for (size_t i = 0; i < kinds.size(); ++i) kinds[i].free(live[i]);
  });
}

TEST(Handles, AFreedNumberComesBackOnlyWhenNoOtherIsFree) {
  // Local blocks are the cheapest kind to run out of.
  std::vector<HANDLE> blocks;
  while (HANDLE h = LocalAlloc(LMEM_FIXED, 1)) blocks.push_back(h);
  ASSERT_GT(blocks.size(), 1000u);
  const HANDLE first = blocks[10], second = blocks[500];
  LocalFree(second);
  LocalFree(first);
  // Numbers go round from the last one handed out: past the end, the lowest
  // free one comes first.
  const HANDLE a = LocalAlloc(LMEM_FIXED, 1);
  EXPECT_EQ(a, first);
  // Freed again at once, it waits while another number is free.
  LocalFree(a);
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, 1), second);
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, 1), first);
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, 1), 0) << "every number is taken";
  for (HANDLE h : blocks) LocalFree(h);
}

}  // namespace
