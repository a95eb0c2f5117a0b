// The entry list's reader on any bytes as CONTACT.LST, given from memory as
// the file's text: a block of exactly its size and a zero, so a read past it
// is caught.  Whatever the
// bytes, the list holds at most 99 entries, each a line of the file without
// its CR, in the file's order; the file's block is gone afterwards; and a
// file that can be read shows no message box.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/textfile.h"
#include "fuzz/finding.h"
#include "fuzz/support/file_session.h"
#include "kernel/memory.h"
#include "list/entrylist.h"

namespace {

std::string_view input;

HANDLE InputText(HWND hWndOwner, LPCSTR pszName, LONG* pcbData) {
  if (strcmp(pszName, "CONTACT.LST") != 0) Finding("read \"%s\"", pszName);
  HANDLE hData =
      TextBlock(hWndOwner, pszName, input.data(), (LONG)input.size());
  *pcbData = (LONG)input.size();
  return hData;
}

// The local blocks of the desktop, live before any input.
std::vector<HANDLE> before;

// The entries live in local blocks for the program's run; each input is a
// run of its own, so the blocks it made, one an entry, go before the next.
void FreeEntries() {
  int nMade = 0;
  for (HANDLE h : wpl::kernel::LiveLocalHandles()) {
    if (std::binary_search(before.begin(), before.end(), h)) continue;
    LocalFree(h);
    nMade++;
  }
  if (nMade != nEntries)
    Finding("%d local blocks for %d entries", nMade, nEntries);
  nEntries = 0;
}

int FuzzInput(const uint8_t* data, size_t size) {
  input = std::string_view(reinterpret_cast<const char*>(data), size);
  size_t cGlobalBlocks = wpl::kernel::LiveGlobalBlocks();
  int nResult = -1;
  auto boxes = zovfuzz::CallInMessageLoop(
      [&](HWND hwnd) { nResult = LoadEntryListFrom(InputText, hwnd); });

  if (wpl::kernel::LiveGlobalBlocks() != cGlobalBlocks)
    Finding("the file's block outlived the reading");
  bool fReadable = size < (size_t)MAX_FILE_BYTES;
  if (nResult != (fReadable ? 1 : 0))
    Finding("LoadEntryList gave %d for %zu bytes", nResult, size);
  if (fReadable && !boxes.empty())
    Finding("a readable file showed \"%s\"", boxes[0].c_str());
  if (!fReadable && boxes.size() != 1)
    Finding("a file too large showed %zu boxes", boxes.size());
  if (nEntries < 0 || nEntries > MAX_ENTRIES)
    Finding("%d entries", (int)nEntries);

  std::string_view file = input;
  size_t pos = 0;
  for (int i = 0; i < nEntries; i++) {
    std::string_view entry(apszEntries[i]);
    if (entry.find('\r') != std::string_view::npos)
      Finding("entry %d holds a CR", i);
    size_t at = file.find(entry, pos);
    if (at == std::string_view::npos)
      Finding("entry %d is not the next line of the file", i);
    pos = at + entry.size();
  }
  FreeEntries();
  return 0;
}

void NoteLocalBlocks(HWND) { before = wpl::kernel::LiveLocalHandles(); }

}  // namespace

int main(int argc, char** argv) {
  strcpy(szAppName, "Farl");
  return zovfuzz::RunFuzzer(&argc, &argv, NoteLocalBlocks, FuzzInput);
}
