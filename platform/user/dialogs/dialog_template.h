// A DIALOG resource as the resource compiler stores it, read into plain
// values.  Coordinates stay in dialog units.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "windows.h"

namespace wpl::dlg {

// A name in a template that may also be a 16-bit ordinal (the menu, the
// dialog class).  Empty name and no ordinal means "none".
struct NameOrOrdinal {
  bool fOrdinal = false;
  WORD ordinal = 0;
  std::string name;

  bool Empty() const { return !fOrdinal && name.empty(); }
};

struct ItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  WORD id = 0;
  std::string className;  // predefined ordinals become "button", "edit"...
  std::string text;       // an ordinal text (an icon id) becomes "#<id>"
  std::vector<uint8_t> creationData;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal className;
  std::string caption;
  WORD pointSize = 0;  // only with DS_SETFONT
  std::string faceName;
  std::vector<ItemTemplate> items;
};

// Reads a DIALOG template.  Refuses (false, with the reason in *pError)
// truncated data, strings without their end, unknown predefined classes and
// the extended template format, and never reads past the end of data.
bool ParseDialogTemplate(std::span<const uint8_t> data, DialogTemplate* pOut,
                         std::string* pError);

}  // namespace wpl::dlg
