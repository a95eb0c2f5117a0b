/*
 * Reads a dialog template front to back through a ByteReader: the header, the optional font, then
 * the items. Name decodes fields that hold either an ordinal or text, and ReadItem reads one
 * control. The order of the reads is the format, so they cannot be rearranged. Errors gather in
 * the reader and are tested at a few points, and the caller's DialogTemplate is written only on
 * success.
 */
#include "user/dialogs/dialog_template.h"

#include <array>

#include "charset/cp1252.h"
#include "res/byte_reader.h"

namespace wpl::dlg {
namespace {

using res::ByteReader;

// A field that is empty (0x0000), an ordinal (0xFFFF, id) or a string.
NameOrOrdinal Name(ByteReader& r, const char* what) {
  NameOrOrdinal n;
  WORD first = r.Word(what);
  if (first == 0xFFFF) {
    n.fOrdinal = true;
    n.ordinal = r.Word(what);
  } else if (first != 0) {
    // The word already read was the string's first character, so it goes back in front of the
    // rest.
    n.name = Cp1252FromUtf16(static_cast<char16_t>(first) + r.String(what));
  }
  return n;
}

bool PredefinedClass(WORD ordinal, std::string* pName) {
  static constexpr std::array<const char*, 6> kNames = {
      "button", "edit", "static", "listbox", "scrollbar", "combobox"};
  // Ordinals run from 0x80 for button to 0x85 for combobox; others would index outside the table.
  if (ordinal < 0x80 || ordinal >= 0x80 + kNames.size()) return false;
  *pName = kNames[ordinal - 0x80];
  return true;
}

void ReadItem(ByteReader& r, ItemTemplate* pItem) {
  // Items start on a 4-byte boundary, while the strings and data before them may end elsewhere.
  r.Align(4);
  pItem->style = r.Dword("item style");
  pItem->exStyle = r.Dword("item extended style");
  pItem->x = static_cast<short>(r.Word("item position"));
  pItem->y = static_cast<short>(r.Word("item position"));
  pItem->cx = static_cast<short>(r.Word("item size"));
  pItem->cy = static_cast<short>(r.Word("item size"));
  pItem->id = r.Word("item id");

  NameOrOrdinal cls = Name(r, "item class");
  if (cls.fOrdinal) {
    if (!PredefinedClass(cls.ordinal, &pItem->className)) {
      r.Fail("unknown predefined control class " + std::to_string(cls.ordinal));
    }
  } else {
    pItem->className = cls.name;
  }

  NameOrOrdinal text = Name(r, "item text");
  pItem->text = text.fOrdinal ? "#" + std::to_string(text.ordinal) : text.name;

  WORD cbData = r.Word("item creation data size");
  auto data = r.Bytes(cbData, "item creation data");
  pItem->creationData.assign(data.begin(), data.end());
}

}  // namespace

bool ParseDialogTemplate(std::span<const uint8_t> data, DialogTemplate* pOut,
                         std::string* pError) {
  ByteReader r(data);
  DialogTemplate t;
  t.style = r.Dword("dialog style");
  // This first dword marks the extended format, whose fields lie differently, so it is caught
  // before more is read.
  if (r.Ok() && (t.style & 0xFFFF) == 0x0001 && (t.style >> 16) == 0xFFFF) {
    *pError = "extended dialog templates are not supported";
    return false;
  }
  t.exStyle = r.Dword("dialog extended style");
  WORD cItems = r.Word("item count");
  t.x = static_cast<short>(r.Word("dialog position"));
  t.y = static_cast<short>(r.Word("dialog position"));
  t.cx = static_cast<short>(r.Word("dialog size"));
  t.cy = static_cast<short>(r.Word("dialog size"));
  t.menu = Name(r, "dialog menu");
  t.className = Name(r, "dialog class");
  NameOrOrdinal caption = Name(r, "dialog caption");
  if (caption.fOrdinal) r.Fail("dialog caption is an ordinal");
  t.caption = caption.name;
  // The font fields exist only with this flag; reading them without it would eat into the first
  // item.
  if (t.style & DS_SETFONT) {
    t.pointSize = r.Word("font size");
    t.faceName = Cp1252FromUtf16(r.String("font name"));
  }
  // With a count larger than the data holds, the loop ends at the first failed read.
  for (WORD i = 0; i < cItems && r.Ok(); ++i) {
    ItemTemplate item;
    ReadItem(r, &item);
    t.items.push_back(std::move(item));
  }
  if (!r.Ok()) {
    *pError = r.Error();
    return false;
  }
  *pOut = std::move(t);
  return true;
}

}  // namespace wpl::dlg
