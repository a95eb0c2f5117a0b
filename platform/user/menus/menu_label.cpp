/*
 * Splits an item's text into its shown part, mnemonic position and key names, and compares typed
 * characters with that mnemonic.
 */
#include "user/menus/menu_label.h"

#include "user/core/mnemonic.h"

namespace wpl::menu {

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
      // The first mark wins: "&a&b" gives the text "ab" with underline 0. A lone '&' at the end is
      // dropped.
      if (shown[i] != '&' && label.underline < 0) {
        label.underline = static_cast<int>(label.text.size());
      }
      label.text += shown[i];
    }
  }
  return label;
}

bool MnemonicMatches(const Label& label, BYTE ch) {
  return label.underline >= 0 &&
         user::MnemonicMatches(label.text[label.underline],
                               static_cast<char>(ch));
}

}  // namespace wpl::menu
