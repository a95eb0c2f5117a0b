// A MENU resource as the resource compiler stores it, read into a tree.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "windows.h"

namespace wpl::menu {

struct TemplateItem {
  WORD flags = 0;                      // MF_ flags as stored, MF_END taken out
  WORD id = 0;                         // not stored for popups
  std::string text;                    // Windows-1252
  std::vector<TemplateItem> children;  // a popup's items

  bool IsPopup() const { return (flags & MF_POPUP) != 0; }
};

// Popups nested deeper than this are refused (no menu needs them, and
// malformed data cannot make the reader recurse without end).
constexpr int kMaxTemplateDepth = 8;

// Reads a MENU template.  Refuses (false, with the reason in *pError)
// truncated data, texts without their end, levels without their last item,
// the extended template format and nesting deeper than kMaxTemplateDepth.
bool ParseMenuTemplate(std::span<const uint8_t> data,
                       std::vector<TemplateItem>* pOut, std::string* pError);

}  // namespace wpl::menu
