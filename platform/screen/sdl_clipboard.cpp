/*
 * Reads and sets the host's two text selections through SDL, picking the primary or the clipboard
 * call by the selection asked for.
 */
#include "screen/sdl_clipboard.h"

#include <SDL.h>

#include "report/report.h"

namespace wpl {

std::optional<std::string> SdlClipboard::Text(HostSelection sel) {
  const bool fPrimary = sel == HostSelection::Primary;
  if (!(fPrimary ? SDL_HasPrimarySelectionText() : SDL_HasClipboardText())) {
    return std::nullopt;
  }
  char* text =
      fPrimary ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText();
  if (!text) return std::nullopt;
  std::optional<std::string> result;
  // SDL also returns an empty string when it fails, so empty text counts as none.
  if (*text) result = std::string(text);
  SDL_free(text);
  return result;
}

void SdlClipboard::SetText(HostSelection sel, const std::string& utf8) {
  const int rc = sel == HostSelection::Primary
                     ? SDL_SetPrimarySelectionText(utf8.c_str())
                     : SDL_SetClipboardText(utf8.c_str());
  if (rc != 0) {
    Report("the host clipboard took no text: %s", SDL_GetError());
  }
}

}  // namespace wpl
