// What a menu item's text shows: '&' marks the next character as the
// mnemonic (drawn underlined; "&&" is an ampersand), and a tab starts the
// names of keys shown at the right of a popup item.
#pragma once

#include <string>
#include <string_view>

#include "windows.h"

namespace wpl::menu {

struct Label {
  std::string text;    // shown, up to the tab, without the '&' marks
  int underline = -1;  // index in text of the mnemonic, -1 for none
  std::string keys;    // shown after the tab, '&' marks kept as they are
};

Label ParseLabel(std::string_view itemText);

// Whether a typed character picks the label: its mnemonic, ignoring case.
bool MnemonicMatches(const Label& label, BYTE ch);

}  // namespace wpl::menu
