// The level ceilings and price factors of the rooms: numbers the economy prices with and the
// save's load checks a record against, so they sit below both.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "game/catalog/catalog.h"

namespace vz::catalog {

// clang-format off
// Highest level per room (rows) and track (columns, track order).
inline constexpr int32_t kMaxLevels[kRoomCount][kTrackCount] = {
  { 35,  29,  29,   0,   0,   0,   0,   0,   0},
  { 65,  59,  59,  29,   0,   0,   0,   0,   0},
  {180, 200, 180,  59,  29,   0,   0,   0,   0},
  {255, 255, 255, 180,  79,  79,   0,   0,   0},
  {305, 305, 305, 255, 180, 180, 180,   0,   0},
  {330, 330, 330, 305, 255, 255, 255,   0,   0},
  {330, 330, 330, 330, 305, 305, 305, 305,   0},
  {330, 330, 330, 330, 330, 330, 330, 330, 330},
};
// The price factor of each room.
inline constexpr float kRoomPercent[kRoomCount] = {1.00f, 1.01f, 1.02f, 1.03f,
                                                   1.04f, 1.05f, 1.06f, 1.07f};
// clang-format on

// A row or column left out of the tables reads as zeros: every track must open in the room the
// catalog says (devices in room 1) and every room must have its factor.
constexpr bool LevelTablesCoverTheCatalog() {
  for (int t = 0; t < kTrackCount; ++t) {
    const int c = CategoryOfTrack(t);
    const int first = c < 0 ? 1 : kCategories[static_cast<size_t>(c)].firstRoom;
    if (kMaxLevels[first - 1][t] <= 0) return false;
    if (first > 1 && kMaxLevels[first - 2][t] != 0) return false;
  }
  for (float f : kRoomPercent)
    if (!(f > 0)) return false;
  return true;
}
static_assert(LevelTablesCoverTheCatalog(),
              "maximum levels or room factors do not cover the catalog");

// The highest level `track` reaches in any room (0 for a track outside the catalog).
constexpr int32_t TopLevelOf(int track) {
  if (!ValidTrack(track)) return 0;
  int32_t top = 0;
  for (int room = 0; room < kRoomCount; ++room) top = std::max(top, kMaxLevels[room][track]);
  return top;
}

}  // namespace vz::catalog
