#include "user/menus/menu_template.h"

#include "charset/cp1252.h"
#include "res/byte_reader.h"

namespace wpl::menu {
namespace {

// Reads one level: items up to and including the one marked MF_END.
bool ReadLevel(res::ByteReader& r, int depth, std::vector<TemplateItem>* pOut,
               std::string* pError) {
  if (depth > kMaxTemplateDepth) {
    *pError = "menu template nests popups more than " +
              std::to_string(kMaxTemplateDepth) + " deep";
    return false;
  }
  for (;;) {
    TemplateItem item;
    WORD flags = r.Word("menu item flags");
    item.flags = flags & ~MF_END;
    if (!item.IsPopup()) item.id = r.Word("menu item id");
    item.text = Cp1252FromUtf16(r.String("menu item text"));
    if (!r.Ok()) {
      *pError = "menu template: " + r.Error();
      return false;
    }
    // A separator is stored as an item without flags, id or text.
    if (item.flags == 0 && item.id == 0 && item.text.empty()) {
      item.flags = MF_SEPARATOR;
    }
    if (item.IsPopup() && !ReadLevel(r, depth + 1, &item.children, pError)) {
      return false;
    }
    pOut->push_back(std::move(item));
    if (flags & MF_END) return true;
  }
}

}  // namespace

bool ParseMenuTemplate(std::span<const uint8_t> data,
                       std::vector<TemplateItem>* pOut, std::string* pError) {
  pOut->clear();
  res::ByteReader r(data);
  WORD version = r.Word("menu template header");
  WORD cbHeader = r.Word("menu template header");
  if (!r.Ok()) {
    *pError = "menu template: " + r.Error();
    return false;
  }
  if (version != 0) {
    *pError = "menu template version " + std::to_string(version) +
              " is not supported";
    return false;
  }
  r.Skip(cbHeader, "menu template header");
  std::vector<TemplateItem> items;
  // A menu without items is the header alone.
  if (!r.AtEnd() && !ReadLevel(r, 1, &items, pError)) return false;
  *pOut = std::move(items);
  return true;
}

}  // namespace wpl::menu
