#include "kernel/handle_table.h"

namespace wpl {

HANDLE HandleTable::Take(size_t kind) {
  Space& space = spaces_[kind];
  size_t number = 0;
  if (space.slots.size() <= kMaxNumber) {
    number = space.slots.size();
    space.slots.emplace_back();
  } else {
    // Every number has been used once: the next free one after the last
    // handed out, so the most recently freed come back last.
    for (size_t i = 0; i < kMaxNumber && number == 0; ++i) {
      const size_t candidate = 1 + (space.last + i) % kMaxNumber;
      if (!space.slots[candidate].object) number = candidate;
    }
    if (number == 0) return 0;
  }
  space.last = number;
  return static_cast<HANDLE>(((kind + 1) << kNumberBits) | number);
}

HandleTable::Entry& HandleTable::Slot(HANDLE h) {
  return spaces_[static_cast<size_t>(KindOf(h))].slots[h & kMaxNumber];
}

void HandleTable::Release(HANDLE h) { Slot(h) = Entry{}; }

void HandleTable::ClearKind(size_t kind) {
  // Taken out first: an object's destructor may look its kind up.
  std::vector<Entry> slots = std::move(spaces_[kind].slots);
  spaces_[kind] = Space{};
  for (Entry& e : slots) {
    if (e.object) e.destroy(e.object);
  }
}

std::vector<HANDLE> HandleTable::LiveOf(size_t kind) const {
  std::vector<HANDLE> out;
  const std::vector<Entry>& slots = spaces_[kind].slots;
  for (size_t n = 1; n < slots.size(); ++n) {
    if (slots[n].object) {
      out.push_back(static_cast<HANDLE>(((kind + 1) << kNumberBits) | n));
    }
  }
  return out;
}

}  // namespace wpl
