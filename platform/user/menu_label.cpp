#include "user/menu_label.h"

namespace wpl::menu {
namespace {

// Upper case of Windows-1252 letters: ASCII, the accented block, and the
// three pairs of 0x8A-0x9F.
BYTE UpperCp1252(BYTE c) {
  if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<BYTE>(c - 0x20);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<BYTE>(c - 0x10);
  if (c == 0xFF) return 0x9F;
  return c;
}

}  // namespace

Label ParseLabel(std::string_view itemText) {
  Label label;
  size_t tab = itemText.find('\t');
  std::string_view shown = itemText.substr(0, tab);
  if (tab != std::string_view::npos) label.keys = itemText.substr(tab + 1);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '&') {
      label.text += shown[i];
    } else if (i + 1 < shown.size()) {
      ++i;  // the marked character, or the second '&' of "&&"
      if (shown[i] != '&' && label.underline < 0) {
        label.underline = static_cast<int>(label.text.size());
      }
      label.text += shown[i];
    }
  }
  return label;
}

bool MnemonicMatches(const Label& label, BYTE ch) {
  if (label.underline < 0 || ch == 0) return false;
  auto mnemonic = static_cast<BYTE>(label.text[label.underline]);
  return UpperCp1252(mnemonic) == UpperCp1252(ch);
}

}  // namespace wpl::menu
