// The pictures of the system icons that LoadIcon(NULL, IDI_...) gives.
#pragma once

#include <optional>

#include "user/core/icon_image.h"
#include "windows.h"

namespace wpl::icon {

// The 32 x 32 picture of IDI_APPLICATION, IDI_HAND, IDI_QUESTION,
// IDI_EXCLAMATION or IDI_ASTERISK (by ordinal); nothing for other ids.
std::optional<IconImage> SystemIconImage(WORD id);

}  // namespace wpl::icon
