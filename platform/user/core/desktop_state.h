// Everything one desktop holds, in one object.  Each part of USER keeps its
// state as a part of the desktop, made on first use; closing the desktop
// destroys the object, so the next one starts from every part's defaults
// without a list of resets to keep.
#pragma once

#include <memory>
#include <vector>

namespace wpl::user {

class DesktopState {
 public:
  DesktopState() = default;
  DesktopState(const DesktopState&) = delete;
  DesktopState& operator=(const DesktopState&) = delete;
  // Parts go in the reverse of their making.
  ~DesktopState() {
    while (!parts_.empty()) parts_.pop_back();
  }

  template <class T>
  T& Part() {
    for (const Entry& e : parts_) {
      if (e.key == Key<T>()) return *static_cast<T*>(e.object.get());
    }
    auto part = std::make_shared<T>();
    parts_.push_back(Entry{Key<T>(), part});
    return *part;
  }

 private:
  template <class T>
  static const void* Key() {
    static const char key = 0;
    return &key;
  }
  struct Entry {
    const void* key;
    std::shared_ptr<void> object;
  };
  std::vector<Entry> parts_;
};

// The state of the open desktop, or of the next one while none is open.
DesktopState& CurrentDesktop();
// Counts the desktops' states, so a part found once is known for the rest of
// its desktop.
unsigned DesktopGeneration();
// Ends the current state and starts a fresh one (closing a desktop).
void StartDesktopState();

// The part T of the current desktop.  Looked up once per desktop: the part
// functions of USER reach their state on every message.
template <class T>
T& DesktopPart() {
  static T* cached = nullptr;
  static unsigned generation = 0;
  if (generation != DesktopGeneration()) {
    cached = &CurrentDesktop().Part<T>();
    generation = DesktopGeneration();
  }
  return *cached;
}

}  // namespace wpl::user
