// Mnemonics: the character of a menu item's or a control's text that an '&'
// marks, chosen by typing it in either case.
#pragma once

#include <string_view>

namespace wpl::user {

// The character a text marks with '&' ("&&" is a plain '&'), 0 for none.
char MnemonicOf(std::string_view text);

// Whether a typed character chooses that mnemonic.  Letters match in either
// case, the accented ones of the Windows character set too.
bool MnemonicMatches(char mnemonic, char typed);

}  // namespace wpl::user
