// Global and local memory blocks behind small-integer handles.  Movable
// blocks never actually move, but a pointer is only handed out by a lock, so
// the program's locking discipline is kept.
#include "kernel/memory.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "windows.h"

namespace {

// Largest block the 16-bit heap could hand out.
constexpr DWORD kMaxGlobalBlock = 16ul * 1024 * 1024;

struct Block {
  char* pData = nullptr;
  DWORD cb = 0;
  WORD wFlags = 0;
  WORD nLocks = 0;
};

long nAllocationsAllowed = -1;

bool AllocationAllowed() {
  if (nAllocationsAllowed < 0) return true;
  if (nAllocationsAllowed == 0) return false;
  --nAllocationsAllowed;
  return true;
}

class BlockTable {
 public:
  HANDLE Alloc(WORD wFlags, DWORD cb) {
    if (!AllocationAllowed()) return 0;
    // A zero-byte block still gets storage, so its pointer is valid.
    size_t cbStorage = cb ? cb : 1;
    char* p = static_cast<char*>(malloc(cbStorage));
    if (!p) return 0;
    if (wFlags & GMEM_ZEROINIT) memset(p, 0, cbStorage);
    size_t i = 0;
    while (i < blocks_.size() && blocks_[i].pData) ++i;
    if (i == blocks_.size()) {
      if (blocks_.size() >= 0xFFFE) {
        free(p);
        return 0;
      }
      blocks_.emplace_back();
    }
    blocks_[i] = Block{p, cb, wFlags, 0};
    ++nLive_;
    return (HANDLE)(i + 1);
  }

  Block* Find(HANDLE h) {
    if (h == 0 || h > blocks_.size()) return nullptr;
    Block& b = blocks_[h - 1];
    return b.pData ? &b : nullptr;
  }

  char* Lock(HANDLE h) {
    Block* pb = Find(h);
    if (!pb) return nullptr;
    if (pb->nLocks < 0xFFFF) ++pb->nLocks;
    return pb->pData;
  }

  BOOL Unlock(HANDLE h) {
    Block* pb = Find(h);
    if (!pb || pb->nLocks == 0) return FALSE;
    --pb->nLocks;
    return pb->nLocks != 0;
  }

  bool Free(HANDLE h) {
    Block* pb = Find(h);
    if (!pb) return false;
    free(pb->pData);
    *pb = Block{};
    --nLive_;
    return true;
  }

  size_t Live() const { return nLive_; }

 private:
  std::vector<Block> blocks_;
  size_t nLive_ = 0;
};

// The tables are never destroyed: a block the program still holds when the
// process ends (the list's entries live for the whole run) stays reachable,
// and is released with the process as on the system the program was made
// for, rather than turning into a leak when the table goes first.
BlockTable& Globals() {
  static BlockTable& table = *new BlockTable;
  return table;
}

BlockTable& Locals() {
  static BlockTable& table = *new BlockTable;
  return table;
}

}  // namespace

namespace wpl::kernel {

size_t LiveGlobalBlocks() { return Globals().Live(); }
size_t LiveLocalBlocks() { return Locals().Live(); }
void SetAllocationLimit(long nAllowed) { nAllocationsAllowed = nAllowed; }

}  // namespace wpl::kernel

HANDLE GlobalAlloc(WORD wFlags, DWORD dwBytes) {
  if (dwBytes > kMaxGlobalBlock) return 0;
  return Globals().Alloc(wFlags, dwBytes);
}

LPSTR GlobalLock(HANDLE hMem) { return Globals().Lock(hMem); }

BOOL GlobalUnlock(HANDLE hMem) { return Globals().Unlock(hMem); }

HANDLE GlobalFree(HANDLE hMem) { return Globals().Free(hMem) ? 0 : hMem; }

DWORD GlobalSize(HANDLE hMem) {
  Block* pb = Globals().Find(hMem);
  return pb ? pb->cb : 0;
}

HANDLE LocalAlloc(WORD wFlags, WORD wBytes) {
  return Locals().Alloc(wFlags, wBytes);
}

PSTR LocalLock(HANDLE hMem) { return Locals().Lock(hMem); }

BOOL LocalUnlock(HANDLE hMem) { return Locals().Unlock(hMem); }

HANDLE LocalFree(HANDLE hMem) { return Locals().Free(hMem) ? 0 : hMem; }

WORD LocalSize(HANDLE hMem) {
  Block* pb = Locals().Find(hMem);
  return pb ? (WORD)pb->cb : 0;
}
