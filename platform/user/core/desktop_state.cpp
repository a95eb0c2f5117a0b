#include "user/core/desktop_state.h"

namespace wpl::user {

namespace {

unsigned generation = 1;

// Made on first use and never destroyed, so that no part outlives it or is
// reached from static constructors before it exists.
std::unique_ptr<DesktopState>& Current() {
  static auto* current =
      new std::unique_ptr<DesktopState>(std::make_unique<DesktopState>());
  return *current;
}

}  // namespace

DesktopState& CurrentDesktop() { return *Current(); }

unsigned DesktopGeneration() { return generation; }

void StartDesktopState() {
  // The old state goes first, so its parts never see the new one's.
  Current().reset();
  ++generation;
  Current() = std::make_unique<DesktopState>();
}

}  // namespace wpl::user
