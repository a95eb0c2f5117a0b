// The one table behind every handle the layer hands out: windows, menus,
// GDI objects and memory blocks.  A handle holds its kind in its top three
// bits and a number of that kind in the rest, so a handle of one kind is
// refused where another is expected.  Numbers are handed out in rotation: a
// freed number comes back only after every other free number of its kind,
// so a stale handle is refused rather than taken for a newer object.  No
// handle is below 0x2000, which leaves the small numbers to the conventions
// that pass a system colour index + 1 or a child id where a handle goes.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "windows.h"

namespace wpl {

enum class HandleKind { Window, Menu, Gdi, GlobalMemory, LocalMemory };
constexpr int kHandleKinds = 5;

// The object type behind each kind: each owner declares its own with
// WPL_HANDLE_KIND(Type, Kind) next to the type.
template <class T>
struct HandleKindOf;
#define WPL_HANDLE_KIND(Type, Kind) \
  template <>                       \
  struct wpl::HandleKindOf<Type>    \
      : std::integral_constant<wpl::HandleKind, Kind> {}

class HandleTable {
 public:
  static constexpr int kNumberBits = 13;
  // The most handles of one kind alive at once.
  static constexpr size_t kMaxNumber = (size_t{1} << kNumberBits) - 1;

  static constexpr HandleKind KindOf(HANDLE h) {
    return static_cast<HandleKind>((h >> kNumberBits) - 1);
  }

  // A new handle for the object, which the table then owns; 0 when every
  // number of its kind is taken.
  template <class T>
  HANDLE Add(std::unique_ptr<T> object) {
    const HANDLE h = Take(KindIndex<T>());
    if (h != 0) Slot(h) = Entry{object.release(), &Delete<T>};
    return h;
  }

  // The object of a live handle of T's kind; nullptr for anything else.
  // Inline: every call that takes a handle starts here.
  template <class T>
  T* Find(HANDLE h) const {
    const size_t kind = size_t{h} >> kNumberBits;
    if (kind != KindIndex<T>() + 1) return nullptr;
    const std::vector<Entry>& slots = spaces_[kind - 1].slots;
    const size_t number = h & kMaxNumber;
    return number < slots.size() ? static_cast<T*>(slots[number].object)
                                 : nullptr;
  }

  // Takes the object of a live handle out of the table; its number is then
  // free.  Null for a handle that is not a live one of T's kind.
  template <class T>
  std::unique_ptr<T> Remove(HANDLE h) {
    T* object = Find<T>(h);
    if (object) Release(h);
    return std::unique_ptr<T>(object);
  }

  // Frees every object of T's kind; its numbers start afresh.
  template <class T>
  void Clear() {
    ClearKind(KindIndex<T>());
  }

  // Live handles of T's kind, in number order.
  template <class T>
  std::vector<HANDLE> Live() const {
    return LiveOf(KindIndex<T>());
  }

 private:
  struct Entry {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  struct Space {
    std::vector<Entry> slots = std::vector<Entry>(1);  // number 0 is no handle
    size_t last = 0;                                   // the last handed out
  };

  template <class T>
  static constexpr size_t KindIndex() {
    return static_cast<size_t>(HandleKindOf<T>::value);
  }
  template <class T>
  static void Delete(void* p) {
    delete static_cast<T*>(p);
  }

  HANDLE Take(size_t kind);
  Entry& Slot(HANDLE h);
  void Release(HANDLE h);
  void ClearKind(size_t kind);
  std::vector<HANDLE> LiveOf(size_t kind) const;

  Space spaces_[kHandleKinds];
};

// The table of the process.  It is never destroyed: a memory block the
// program still holds when the process ends stays reachable, and goes with
// the process as on the system the program was made for.
inline HandleTable& Handles() {
  static HandleTable& table = *new HandleTable;
  return table;
}

}  // namespace wpl
