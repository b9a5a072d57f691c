// The palette every screen shares. It sits below the screens and the window so that both
// draw in the same colours: the screens through ui::colors, the game's icon directly.
#pragma once

#include "engine/math.h"

namespace vz::look::colors {

inline constexpr Color kInk{0.13f, 0.12f, 0.2f, 1};
inline constexpr Color kPaper{1, 1, 1, 1};
inline constexpr Color kCard{0.98f, 0.97f, 1.0f, 1};
inline constexpr Color kBackdrop{0.05f, 0.04f, 0.12f, 0.72f};
inline constexpr Color kPrimary{0.98f, 0.33f, 0.45f, 1};    // the brand pink
inline constexpr Color kSecondary{0.33f, 0.42f, 0.96f, 1};  // indigo
inline constexpr Color kMuted{0.55f, 0.55f, 0.65f, 1};
inline constexpr Color kSky{0.55f, 0.78f, 1.0f, 1};
inline constexpr Color kNight{0.16f, 0.13f, 0.32f, 1};
inline constexpr Color kGold{1.0f, 0.78f, 0.2f, 1};

}  // namespace vz::look::colors
