// Resource data from outside: the bytes as a .res file, registered as the
// program's resources and looked up, with every entry handed to the reader of
// its type; and the same bytes read directly as a menu template, a dialog
// template, an icon group and an icon image, so that the fuzzer need not
// build a valid file around each of them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/finding.h"
#include "res/res_file.h"
#include "res/resources.h"
#include "user/core/icon_image.h"
#include "user/dialogs/dialog_template.h"
#include "user/menus/menu_template.h"

namespace {

using Bytes = std::span<const uint8_t>;

int MenuDepth(const std::vector<wpl::menu::TemplateItem>& items) {
  int depth = 0;
  for (const auto& item : items) {
    if (!item.IsPopup() && !item.children.empty())
      Finding("a menu item that is not a popup has children");
    depth = std::max(depth, 1 + MenuDepth(item.children));
  }
  return depth;
}

void ReadMenu(Bytes data) {
  std::vector<wpl::menu::TemplateItem> items;
  std::string error;
  if (wpl::menu::ParseMenuTemplate(data, &items, &error)) {
    if (MenuDepth(items) > wpl::menu::kMaxTemplateDepth)
      Finding("menu template read deeper than its limit");
  } else if (error.empty()) {
    Finding("refused menu template without a reason");
  }
}

void ReadDialog(Bytes data) {
  wpl::dlg::DialogTemplate t;
  std::string error;
  if (!wpl::dlg::ParseDialogTemplate(data, &t, &error) && error.empty())
    Finding("refused dialog template without a reason");
}

void ReadIconGroup(Bytes data) {
  std::string error;
  if (!wpl::icon::ChooseGroupEntry(data, 32, 32, &error) && error.empty())
    Finding("refused icon group without a reason");
}

void ReadIcon(Bytes data) {
  wpl::icon::IconImage image;
  std::string error;
  if (wpl::icon::DecodeIconImage(data, &image, &error)) {
    size_t cPixels = size_t(image.cx) * size_t(image.cy);
    if (image.cx <= 0 || image.cy <= 0 || image.colors.size() != cPixels ||
        image.mask.size() != cPixels ||
        (!image.alpha.empty() && image.alpha.size() != cPixels))
      Finding("icon image %dx%d with %zu colours, %zu mask, %zu alpha",
              image.cx, image.cy, image.colors.size(), image.mask.size(),
              image.alpha.size());
  } else if (error.empty()) {
    Finding("refused icon image without a reason");
  }
}

void ReadEntry(const wpl::res::ResEntry& e) {
  if (!e.type.fOrdinal) return;
  switch (e.type.ordinal) {
    case 3:  // RT_ICON
      ReadIcon(e.data);
      break;
    case 4:  // RT_MENU
      ReadMenu(e.data);
      break;
    case 5:  // RT_DIALOG
      ReadDialog(e.data);
      break;
    case 14:  // RT_GROUP_ICON
      ReadIconGroup(e.data);
      break;
  }
}

// Narrows a UTF-16 name for a lookup by name, as the program spells it.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c != 0 && c < 0x100 ? char(c) : '?';
  return out;
}

void ReadFile(Bytes data) {
  std::vector<wpl::res::ResEntry> entries;
  std::string error;
  bool fParsed = wpl::res::ParseResFile(data, &entries, &error);
  if (!fParsed && error.empty()) Finding("refused .res file without a reason");
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (e.data.data() < data.data() ||
        e.data.data() + e.data.size() > data.data() + data.size())
      Finding("entry %zu points outside the file", i);
    ReadEntry(e);
  }

  // The registry says why it refuses a file on stderr, which would flood the
  // log; what it refuses is what the reader refuses.
  if (!fParsed) return;
  if (!wpl::res::SetProgramResources({data.data(), data.size()}))
    Finding("the registry refuses a file the reader takes");
  // Every entry the reader found can be looked up, by ordinal or by name
  // (a name that reads as "#ordinal" or has characters past Latin-1 cannot
  // be spelled as the program spells names).
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (!e.type.fOrdinal) continue;
    std::string name = e.name.fOrdinal ? "#" + std::to_string(e.name.ordinal)
                                       : Narrow(e.name.text);
    if (!e.name.fOrdinal && (name.find('?') != std::string::npos ||
                             (!name.empty() && name[0] == '#')))
      continue;
    if (!wpl::res::Find(e.type.ordinal, name.c_str()))
      Finding("entry %zu cannot be found by its name", i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes bytes(data, size);
  ReadFile(bytes);
  ReadMenu(bytes);
  ReadDialog(bytes);
  ReadIconGroup(bytes);
  ReadIcon(bytes);
  return 0;
}
