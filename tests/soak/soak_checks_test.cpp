// The soak's own judges: a checker that passes what it should fail makes
// every hour of soak worthless.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "resource_use.h"
#include "terminal_reference.h"

namespace soak {
namespace {

// Samples every 5 s of a 120 s run (warm-up 15 s, halves split at 67.5 s).
std::vector<Sample> SamplesOf(long (*rss)(double), int (*fds)(double)) {
  std::vector<Sample> out;
  for (double t = 0; t <= 120; t += 5) out.push_back({t, rss(t), fds(t)});
  return out;
}

TEST(CheckFlat, GrowthAfterTheWarmUpFails) {
  const struct {
    const char* what;
    long (*rss)(double);
    int (*fds)(double);
    size_t failures;
  } cases[] = {
      {"flat", [](double) { return 50000L; }, [](double) { return 18; }, 0},
      {"grows only in the warm-up",
       [](double t) { return t < 15 ? 20000L : 50000L; },
       [](double t) { return t < 15 ? 10 : 18; }, 0},
      {"moves up and down within the margin",
       [](double t) { return 50000L + (static_cast<long>(t) % 2) * 9000; },
       [](double) { return 18; }, 0},
      // The least that a run this short catches.
      {"leaks 400 KB a second",
       [](double t) { return 50000L + 400L * long(t); },
       [](double) { return 18; }, 1},
      {"one descriptor more late on", [](double) { return 50000L; },
       [](double t) { return t > 100 ? 19 : 18; }, 1},
      {"both", [](double t) { return 50000L + 400L * long(t); },
       [](double t) { return 18 + int(t) / 10; }, 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> failures;
    CheckFlat(SamplesOf(c.rss, c.fds), 120, failures);
    EXPECT_EQ(failures.size(), c.failures) << c.what;
  }
}

// A desktop screen with a picture of the terminal at (30, 40).
wpl::Surface ScreenWith(const wpl::Surface& terminal) {
  wpl::Surface screen(terminal.cx + 60, terminal.cy + 80, 0x008080);
  screen.Blit(30, 40, terminal, terminal.Bounds());
  return screen;
}

TEST(TerminalReference, TakesEitherPictureOfTheSameCharactersOnly) {
  TerminalReference reference;
  ASSERT_TRUE(reference.IsOpen());
  // Reverse video, then normal text, the cursor left on row 2.
  reference.Feed("\033[7mREVERSED\033[0m plain\r\n\r\n");
  const Box client{30, 40, 30 + reference.Drawn().cx,
                   40 + reference.Drawn().cy};
  std::string why;

  wpl::Surface drawn = ScreenWith(reference.Drawn());
  EXPECT_TRUE(reference.Shows(drawn, client, &why)) << why;
  // A repaint draws the same characters without the reverse video.
  wpl::Surface repainted = ScreenWith(reference.Repainted());
  ASSERT_NE(repainted.px, drawn.px);
  EXPECT_TRUE(reference.Shows(repainted, client, &why)) << why;

  // A cell of the first row in neither picture's colour.
  wpl::Surface wrong = drawn;
  wrong.Row(40 + yMargin + cyLine / 2)[30 + xMargin + cxChar / 2] = 0x00FF00;
  EXPECT_FALSE(reference.Shows(wrong, client, &why));
  EXPECT_NE(why.find("row 0, column 0"), std::string::npos) << why;

  // Characters the host never sent.
  reference.Feed("more");
  EXPECT_FALSE(reference.Shows(drawn, client, &why));

  // A terminal partly off the screen cannot be judged.
  EXPECT_FALSE(reference.Shows(ScreenWith(reference.Drawn()),
                               Box{100, 100, 100 + client.right - client.left,
                                   100 + client.bottom - client.top},
                               &why));
}

}  // namespace
}  // namespace soak
