// The display on Xlib against a real X server, with xclip and the test's
// own reading of the window's properties as the other programs of the
// desktop: the clipboard both ways, the title and icon, dead keys and
// compose, input found by every kind of look, the close button and the
// wake-up, and a picture that comes back after another window covered it.
// Before Xlib, whose None macro would rename a type of its own.
#include <gtest/gtest.h>

// clang-format off
#include "screen/x11_backend.h"
#include "wpl/surface.h"
// clang-format on

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "wait.h"
#include "xtools.h"
#include "xvfb.h"

namespace {

constexpr int kMs = 10000;

class X11BackendOnXvfb : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    xvfb_ = e2e::Xvfb::Start(1280, 1024, 20000, &error);
    ASSERT_TRUE(xvfb_) << error;
    setenv("DISPLAY", xvfb_->Display().c_str(), 1);
    backend_ = wpl::X11Backend::Open(640, 480, 1, "x11test", &error);
    ASSERT_TRUE(backend_) << error;
    x_ = std::make_unique<e2e::XTools>(xvfb_->Display());
  }

  void TearDown() override {
    backend_.reset();
    unsetenv("DISPLAY");
  }

  // Runs `work` (which asks the desktop for something) on another thread
  // while the backend waits for events, as the desktop's loop does, and
  // hands back the events that came meanwhile.
  template <typename Work>
  std::vector<wpl::InputEvent> WhileWaiting(Work work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      work();
      done = true;
    });
    std::vector<wpl::InputEvent> events;
    while (!done) {
      wpl::InputEvent event;
      if (backend_->WaitEvent(&event, backend_->Now() + 20)) {
        events.push_back(event);
      }
    }
    worker.join();
    return events;
  }

  std::unique_ptr<e2e::Xvfb> xvfb_;
  std::unique_ptr<wpl::X11Backend> backend_;
  std::unique_ptr<e2e::XTools> x_;
};

struct SelectionCase {
  const char* name;
  wpl::HostSelection sel;
};

constexpr SelectionCase kSelections[] = {
    {"CLIPBOARD", wpl::HostSelection::Clipboard},
    {"PRIMARY", wpl::HostSelection::Primary}};

TEST_F(X11BackendOnXvfb, OurTextPastesElsewhereAndGoesWhenCleared) {
  const std::string text = "Zeile eins\nCaf\xC3\xA9 \xE2\x82\xAC 5\n";
  for (const SelectionCase& c : kSelections) {
    backend_->Clipboard().SetText(c.sel, text);
    std::optional<std::string> pasted;
    WhileWaiting([&] { pasted = x_->SelectionText(c.name); });
    EXPECT_EQ(pasted, text) << c.name;
    EXPECT_EQ(backend_->Clipboard().Text(c.sel), text) << c.name;

    backend_->Clipboard().SetText(c.sel, "");
    EXPECT_EQ(backend_->Clipboard().Text(c.sel), std::nullopt) << c.name;
    WhileWaiting([&] { pasted = x_->SelectionText(c.name); });
    EXPECT_EQ(pasted, std::nullopt) << c.name;
  }
}

TEST_F(X11BackendOnXvfb, TextCopiedElsewhereReplacesOursSmallAndLarge) {
  // Past a few hundred kilobytes xclip hands the text over in parts.
  std::string large;
  for (int i = 0; large.size() < 1'500'000; ++i) {
    large += "line " + std::to_string(i) + " \xC3\xBC\n";
  }
  const std::string texts[] = {
      "von drau\xC3\x9F"
      "en",
      large};
  for (const SelectionCase& c : kSelections) {
    backend_->Clipboard().SetText(c.sel, "ours");
    for (const std::string& text : texts) {
      std::unique_ptr<e2e::Process> xclip;
      WhileWaiting([&] { xclip = x_->OfferSelection(c.name, text); });
      ASSERT_TRUE(xclip) << c.name;
      std::optional<std::string> got = backend_->Clipboard().Text(c.sel);
      ASSERT_TRUE(got) << c.name << " of " << text.size() << " bytes";
      EXPECT_EQ(got->size(), text.size()) << c.name;
      EXPECT_TRUE(*got == text) << c.name << " of " << text.size() << " bytes";
    }
  }
}

TEST_F(X11BackendOnXvfb, TitleAndIconAreTheWindowsProperties) {
  backend_->SetTitle("Caf\xE9 \x96 Liste");  // Windows-1252: e acute, en dash
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        return x_->WindowTitle(getpid()) == "Caf\xC3\xA9 \xE2\x80\x93 Liste";
      },
      kMs))
      << x_->WindowTitle(getpid());

  std::vector<uint32_t> argb(16 * 8);
  for (size_t i = 0; i < argb.size(); ++i) {
    argb[i] = (i % 3 == 0 ? 0u : 0xFF000000u) | static_cast<uint32_t>(i * 997);
  }
  backend_->SetIcon(16, 8, argb);
  wpl::Surface icon;
  ASSERT_TRUE(x_->WindowIcon(getpid(), &icon));
  ASSERT_EQ(icon.cx, 16);
  ASSERT_EQ(icon.cy, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(icon.At(x, y), argb[static_cast<size_t>(y) * 16 + x])
          << x << "," << y;
    }
  }
}

// Through the input method: a dead key and a compose sequence each type one
// character, in the user's locale's compose table, and nothing on the way.
TEST_F(X11BackendOnXvfb, DeadKeysAndComposeTypeOneCharacterEach) {
  ASSERT_TRUE(x_->BindKeys({"dead_acute", "Multi_key"}));
  // The desktop's first picture, shown as the window maps.
  const wpl::Surface screen(640, 480, 0x808080);
  backend_->Present(screen, screen.Bounds());
  wpl::InputEvent event;
  while (backend_->WaitEvent(&event, backend_->Now() + 200)) {
  }
  // Without a window manager the keyboard goes where the pointer is.
  std::vector<wpl::InputEvent> events = WhileWaiting([&] {
    EXPECT_TRUE(x_->Xdotool({"mousemove", "640", "512"}));
    EXPECT_TRUE(
        x_->Xdotool({"key", "dead_acute", "e", "Multi_key", "a", "e", "x"}));
  });
  while (backend_->WaitEvent(&event, backend_->Now() + 300)) {
    events.push_back(event);
  }
  std::string typed;
  for (const wpl::InputEvent& e : events) {
    if (e.type == wpl::InputEvent::Type::KeyDown && e.ch != 0) typed += e.ch;
  }
  EXPECT_EQ(typed, "\xE9\xE6x");  // e acute, ae, and a plain key after them
}

// An idle wait does not read the connection: what another client sends must
// still be found by a look that may not wait, by a wait, and after a request
// whose answer brought it along.
TEST_F(X11BackendOnXvfb, KeysAreFoundByLooksByWaitsAndAfterRoundTrips) {
  const wpl::Surface screen(640, 480, 0x808080);
  backend_->Present(screen, screen.Bounds());
  ASSERT_TRUE(x_->Xdotool({"mousemove", "640", "512"}));
  wpl::InputEvent event;
  while (backend_->WaitEvent(&event, backend_->Now() + 300)) {
  }
  // Whether `ch` came before the deadline, looking with `look`.
  auto found = [&](char ch, auto look) {
    const uint64_t deadline = backend_->Now() + kMs;
    while (backend_->Now() < deadline) {
      if (look(deadline) && event.type == wpl::InputEvent::Type::KeyDown &&
          event.ch == ch)
        return true;
    }
    return false;
  };
  auto lookOnly = [&](uint64_t) {
    return backend_->WaitEvent(&event, uint64_t{0});
  };
  auto wait = [&](uint64_t deadline) {
    return backend_->WaitEvent(&event, deadline);
  };

  ASSERT_TRUE(x_->Xdotool({"key", "a"}));
  EXPECT_TRUE(found('a', lookOnly));

  std::thread typist([&] {
    usleep(100'000);
    EXPECT_TRUE(x_->Xdotool({"key", "b"}));
  });
  EXPECT_TRUE(found('b', wait));
  typist.join();

  ASSERT_TRUE(x_->Xdotool({"key", "c"}));
  usleep(100'000);  // in the socket by now, unread
  backend_->Clipboard().Text(wpl::HostSelection::Clipboard);
  EXPECT_TRUE(found('c', wait));
}

TEST_F(X11BackendOnXvfb, TheCloseButtonAsksToEndAndWakeEndsAWait) {
  std::vector<wpl::InputEvent> events =
      WhileWaiting([&] { EXPECT_TRUE(x_->RequestClose(getpid())); });
  // The request may still be on its way once the tool has sent it.
  wpl::InputEvent event;
  while (backend_->WaitEvent(&event, backend_->Now() + 500)) {
    events.push_back(event);
  }
  EXPECT_TRUE(std::ranges::any_of(events, [](const wpl::InputEvent& e) {
    return e.type == wpl::InputEvent::Type::CloseRequest;
  }));

  std::thread waker([&] {
    usleep(50'000);
    backend_->Wake();
  });
  const uint64_t start = backend_->Now();
  EXPECT_FALSE(backend_->WaitEvent(&event, std::nullopt));
  EXPECT_LT(backend_->Now() - start, 5000u);
  waker.join();
}

// Uncovered, the window shows its picture again: at 1:1 the server holds
// the one picture and the desktop is asked for what was lost; scaled, the
// display draws it from its own copy of the screen.  A 16-bit server takes
// each band converted.
TEST_F(X11BackendOnXvfb, AnUncoveredWindowShowsItsPictureAgain) {
  // No two neighbours alike: a pixel drawn from the wrong place shows.
  wpl::Surface screen(640, 480, 0);
  for (int y = 0; y < screen.cy; ++y) {
    for (int x = 0; x < screen.cx; ++x)
      screen.Row(y)[x] =
          static_cast<uint32_t>(x << 14 ^ y << 4 ^ x * y) & 0xFFFFFF;
  }
  struct Case {
    int scale;
    int depth;
    uint32_t channels;  // the bits of a pixel the server keeps
    bool fAsksForPixels;
  } const cases[] = {{1, 24, 0xFFFFFF, true},
                     {2, 24, 0xFFFFFF, false},
                     {1, 16, 0xF8FCF8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + ", depth " +
                 std::to_string(c.depth));
    std::string error;
    backend_.reset();
    xvfb_ = e2e::Xvfb::Start(1280, 1024, 20000, &error, c.depth);
    ASSERT_TRUE(xvfb_) << error;
    setenv("DISPLAY", xvfb_->Display().c_str(), 1);
    x_ = std::make_unique<e2e::XTools>(xvfb_->Display());
    backend_ = wpl::X11Backend::Open(640, 480, c.scale, "x11test", &error);
    ASSERT_TRUE(backend_) << error;
    // Waits as the desktop does, drawing what the display lost again.
    int asked = 0;
    auto serve = [&](int ms) {
      wpl::InputEvent event;
      while (backend_->WaitEvent(&event, backend_->Now() + ms)) {
        if (event.type != wpl::InputEvent::Type::Exposed) continue;
        ++asked;
        const RECT& rc = event.rcExposed;
        wpl::Surface part(rc.right - rc.left, rc.bottom - rc.top, 0);
        part.Blit(0, 0, screen, rc);
        backend_->Present(part, rc);
      }
    };
    auto shows = [&] {
      wpl::Surface shown;
      if (!x_->WindowPixels(getpid(), &shown) ||
          shown.cx != screen.cx * c.scale || shown.cy != screen.cy * c.scale)
        return false;
      for (int y = 0; y < shown.cy; ++y) {
        for (int x = 0; x < shown.cx; ++x) {
          if (shown.At(x, y) !=
              (screen.At(x / c.scale, y / c.scale) & c.channels))
            return false;
        }
      }
      return true;
    };
    backend_->Present(screen, screen.Bounds());
    serve(300);
    ASSERT_TRUE(shows()) << "before it was covered";
    asked = 0;
    // Away from the corner: the lost part is not the screen's top left.
    ASSERT_TRUE(x_->CoverAndUncover(getpid(), 101, 53, 300, 200));
    bool fShown = false;
    for (int i = 0; i < 50 && !fShown; ++i) {
      serve(100);
      fShown = shows();
    }
    EXPECT_TRUE(fShown);
    EXPECT_EQ(asked > 0, c.fAsksForPixels) << asked;
  }
}

}  // namespace
