// The host desktop's clipboard through SDL: CLIPBOARD and, where the video
// driver has one (X11, Wayland), PRIMARY.  SDL answers other programs'
// requests for our text while the display waits for events.
#pragma once

#include "screen/host_clipboard.h"

namespace wpl {

class SdlClipboard final : public HostClipboard {
 public:
  std::optional<std::string> Text(HostSelection sel) override;
  void SetText(HostSelection sel, const std::string& utf8) override;
};

}  // namespace wpl
