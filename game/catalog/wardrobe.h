// How many values each wardrobe choice has: the wardrobe cycles through them and the save's
// load keeps a record's choices inside them, so they sit below both.
#pragma once

namespace vz {

inline constexpr int kSkinColors = 7;
inline constexpr int kHairModels = 4;
inline constexpr int kHairColors = 12;
inline constexpr int kShirtModels = 2;
inline constexpr int kShirtColors = 9;
inline constexpr int kPantsModels = 2;
inline constexpr int kPantsColors = 9;
inline constexpr int kShoesColors = 9;

}  // namespace vz
