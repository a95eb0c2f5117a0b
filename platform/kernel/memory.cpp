// Global and local memory blocks behind handles of the layer's table.  Movable
// blocks never actually move, but a pointer is only handed out by a lock, so
// the program's locking discipline is kept.
#include "kernel/memory.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "kernel/handle_table.h"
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
// The two heaps' blocks are handles of two kinds.
struct GlobalBlock : Block {};
struct LocalBlock : Block {};

}  // namespace

WPL_HANDLE_KIND(GlobalBlock, wpl::HandleKind::GlobalMemory);
WPL_HANDLE_KIND(LocalBlock, wpl::HandleKind::LocalMemory);

namespace {

long nAllocationsAllowed = -1;

bool AllocationAllowed() {
  if (nAllocationsAllowed < 0) return true;
  if (nAllocationsAllowed == 0) return false;
  --nAllocationsAllowed;
  return true;
}

template <class T>
class BlockTable {
 public:
  HANDLE Alloc(WORD wFlags, DWORD cb) {
    if (!AllocationAllowed()) return 0;
    // A zero-byte block still gets storage, so its pointer is valid.
    size_t cbStorage = cb ? cb : 1;
    char* p = static_cast<char*>(malloc(cbStorage));
    if (!p) return 0;
    if (wFlags & GMEM_ZEROINIT) memset(p, 0, cbStorage);
    auto block = std::make_unique<T>();
    block->pData = p;
    block->cb = cb;
    block->wFlags = wFlags;
    const HANDLE h = wpl::Handles().Add(std::move(block));
    if (h == 0) {
      free(p);
      return 0;
    }
    ++nLive_;
    return h;
  }

  Block* Find(HANDLE h) { return wpl::Handles().Find<T>(h); }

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
    std::unique_ptr<T> block = wpl::Handles().Remove<T>(h);
    if (!block) return false;
    free(block->pData);
    --nLive_;
    return true;
  }

  size_t Live() const { return nLive_; }

 private:
  size_t nLive_ = 0;
};

BlockTable<GlobalBlock>& Globals() {
  static BlockTable<GlobalBlock> table;
  return table;
}

BlockTable<LocalBlock>& Locals() {
  static BlockTable<LocalBlock> table;
  return table;
}

}  // namespace

namespace wpl::kernel {

size_t LiveGlobalBlocks() { return Globals().Live(); }
size_t LiveLocalBlocks() { return Locals().Live(); }
std::vector<HANDLE> LiveLocalHandles() {
  return wpl::Handles().Live<LocalBlock>();
}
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
