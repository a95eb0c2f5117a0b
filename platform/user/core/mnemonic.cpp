#include "user/core/mnemonic.h"

namespace wpl::user {
namespace {

// Upper case of Windows-1252 letters: ASCII, the accented block, and the
// three pairs of 0x8A-0x9F.
unsigned char UpperCp1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
    return static_cast<unsigned char>(c - 0x20);
  }
  if (c == 0x9A || c == 0x9C || c == 0x9E) {
    return static_cast<unsigned char>(c - 0x10);
  }
  if (c == 0xFF) return 0x9F;
  return c;
}

}  // namespace

char MnemonicOf(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1];
    ++i;
  }
  return 0;
}

bool MnemonicMatches(char mnemonic, char typed) {
  return mnemonic != 0 && UpperCp1252(static_cast<unsigned char>(mnemonic)) ==
                              UpperCp1252(static_cast<unsigned char>(typed));
}

}  // namespace wpl::user
