// The item reader for any list entry and any item file.  The input is the
// entry up to its first LF and the file's bytes after it, given from memory
// as the file's text.  The entry is held in a block of exactly its size, the
// file's text in one of its size and a zero, so that a read past either is
// caught.  An entry whose name would leave the
// directory is refused with a box; a readable file shows, in the edit
// control, its text after the first line up to the first zero byte; the
// file's block is gone afterwards.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/textfile.h"
#include "fuzz/finding.h"
#include "fuzz/support/file_session.h"
#include "kernel/memory.h"
#include "list/entrylist.h"
#include "test_support.h"
#include "viewer/itemfile.h"

namespace {

HWND hwndEdit;
std::string_view file;
const char* pszExpectedName;
int nReads;

HANDLE FileText(HWND hWndOwner, LPCSTR pszName, LONG* pcbData) {
  if (strcmp(pszName, pszExpectedName) != 0)
    Finding("read \"%s\" for \"%s\"", pszName, pszExpectedName);
  nReads++;
  HANDLE hData = TextBlock(hWndOwner, pszName, file.data(), (LONG)file.size());
  *pcbData = (LONG)file.size();
  return hData;
}

// A viewer's edit control, as the viewer makes it.
void MakeEdit(HWND hwndOwner) {
  hwndEdit =
      CreateWindow("edit", NULL,
                   WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                       ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                   0, 0, 300, 200, hwndOwner, 1, 1, NULL);
}

bool LeavesTheDirectory(const char* pszName) {
  return strchr(pszName, '/') || strchr(pszName, '\\') ||
         strcmp(pszName, ".") == 0 || strcmp(pszName, "..") == 0;
}

int FuzzInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t lf = input.find('\n');
  std::string_view entry = input.substr(0, lf);
  file =
      lf == std::string_view::npos ? std::string_view() : input.substr(lf + 1);

  std::unique_ptr<char[]> pszEntry(new char[entry.size() + 1]);
  memcpy(pszEntry.get(), entry.data(), entry.size());
  pszEntry[entry.size()] = 0;
  apszEntries[0] = pszEntry.get();
  nEntries = 1;

  char szName[ITEM_NAME_SIZE];
  ItemFileName(pszEntry.get(), szName);
  bool fRefused = LeavesTheDirectory(szName);
  pszExpectedName = szName;
  nReads = 0;

  static const char szBefore[] = "before";
  SetWindowText(hwndEdit, szBefore);
  size_t cGlobalBlocks = wpl::kernel::LiveGlobalBlocks();
  int nResult = -1;
  auto boxes = zovfuzz::CallInMessageLoop([&](HWND hwnd) {
    nResult = LoadItemFileFrom(FileText, hwnd, hwndEdit, 0);
  });
  if (nReads != (fRefused ? 0 : 1))
    Finding("\"%s\" read %d times", szName, nReads);

  if (wpl::kernel::LiveGlobalBlocks() != cGlobalBlocks)
    Finding("the file's block outlived the reading");
  bool fShown = !fRefused && file.size() < (size_t)MAX_FILE_BYTES;
  if (nResult != (fShown ? 1 : 0))
    Finding("LoadItemFile gave %d for \"%s\" of %zu bytes", nResult, szName,
            file.size());
  if (boxes.size() != (fShown ? 0u : 1u))
    Finding("%zu message boxes for \"%s\"", boxes.size(), szName);

  std::string shown = zovtest::TextOf(hwndEdit);
  std::string expected = szBefore;
  if (fShown) {
    size_t firstLf = file.find('\n');
    std::string_view rest = firstLf == std::string_view::npos
                                ? std::string_view()
                                : file.substr(firstLf + 1);
    expected = rest.substr(0, rest.find('\0'));
  }
  if (shown != expected)
    Finding("the edit control shows %zu bytes of the %zu expected",
            shown.size(), expected.size());
  apszEntries[0] = NULL;
  nEntries = 0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  strcpy(szAppName, "Farl");
  return zovfuzz::RunFuzzer(&argc, &argv, MakeEdit, FuzzInput);
}
