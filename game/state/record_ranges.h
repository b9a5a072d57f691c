// The values the game itself can give each field of the record: room 1..8, levels from 0 to the
// highest the economy allows, wardrobe choices within their lists, no negative counts. An import
// refuses anything else; a save already on disk is brought to the nearest valid value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/player_data.h"

namespace vz::RecordRanges {

struct Range {
  int32_t min = 0, max = 0;
};

// The range of an integer field of the record (by record name); every one has one.
Range Of(std::string_view field);

// "roomLevel: 9 is outside 1..8" for the first field (in declared order) out of range; "" when
// every field is within its range.
std::string FirstOutOfRange(const PlayerDataClass& record);

// Brings every field to its range; one text per field changed ("roomLevel 9 -> 8").
std::vector<std::string> Clamp(PlayerDataClass& record);

}  // namespace vz::RecordRanges
