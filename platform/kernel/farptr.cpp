// 32-bit far pointers for lParam.  A pointer is entered in a ring of recent
// pointers and its far form is the entry's sequence number; the slot is the
// number's low bits.  A far pointer whose slot was reused gives NULL rather
// than somebody else's data.
#include <array>

#include "windows.h"

namespace {

constexpr DWORD kSlots = 65536;

struct FarEntry {
  DWORD dwSeq;
  const void* p;
};

std::array<FarEntry, kSlots> aEntries;
DWORD dwNextSeq = 1;

}  // namespace

LONG MAKEFARPTR(const void* p) {
  if (!p) return 0;
  DWORD dwSeq = dwNextSeq;
  dwNextSeq = dwNextSeq >= 0x7FFFFFFF ? 1 : dwNextSeq + 1;
  aEntries[dwSeq % kSlots] = FarEntry{dwSeq, p};
  return (LONG)dwSeq;
}

LPVOID FARPTR(LONG l) {
  if (l <= 0) return nullptr;
  const FarEntry& e = aEntries[(DWORD)l % kSlots];
  return e.dwSeq == (DWORD)l ? const_cast<void*>(e.p) : nullptr;
}
