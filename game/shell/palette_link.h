// The palette the screens share, for the components here that colour what they animate.
// The one place game/ reaches for it: when the palette moves below the scenes, only this
// include changes.
#pragma once

#include "scenes/ui_kit.h"

namespace vz::look {
namespace colors = scenes::ui::colors;
}  // namespace vz::look
