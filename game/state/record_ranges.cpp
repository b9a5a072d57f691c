// Field ranges of the record, from the rooms' level ceilings and the wardrobe's choices.
#include "game/state/record_ranges.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "game/catalog/catalog.h"
#include "game/catalog/levels.h"
#include "game/catalog/wardrobe.h"

namespace vz::RecordRanges {
namespace {

// Maps a record field's name to its lowest and highest allowed value, and checks or corrects a
// whole record against that. FirstOutOfRange and Clamp both walk kRecordFields, skip the text
// field and ask Of for each integer's range, so a limit changed in Of reaches both. kAny marks a
// range with no upper limit.
constexpr int32_t kAny = std::numeric_limits<int32_t>::max();

}  // namespace

// An unmatched name falls through to 0..kAny, so a new field with a ceiling needs its own case
// here.
Range Of(std::string_view f) {
  // Upgrade track levels, by the record field the catalog gives each.
  for (int track = 0; track < kTrackCount; ++track)
    if (f == catalog::kTracks[static_cast<size_t>(track)].recordLevel)
      return {0, catalog::TopLevelOf(track)};
  static constexpr std::pair<std::string_view, int> kChoices[] = {
      {"skinColor", kSkinColors},   {"hairType", kHairModels},     {"hairColor", kHairColors},
      {"shirtType", kShirtModels},  {"shirtColor", kShirtColors},  {"pantsType", kPantsModels},
      {"pantsColor", kPantsColors}, {"shoesColor", kShoesColors}};
  // Choices count from 0, so a list of 5 gives 0..4.
  for (const auto& [name, count] : kChoices)
    if (f == name) return {0, count - 1};
  if (f == "roomLevel") return {1, kRoomCount};
  // Counts, and the fields the game carries without changing them: never below 0.
  return {0, kAny};
}

std::string FirstOutOfRange(const PlayerDataClass& record) {
  for (const RecordField& f : kRecordFields) {
    if (!f.intMember) continue;
    const int32_t v = record.*f.intMember;
    const Range r = Of(f.name);
    if (v >= r.min && v <= r.max) continue;
    std::string range = std::to_string(r.min) + "..";
    range += r.max == kAny ? "" : std::to_string(r.max);
    // An open range is worded differently: coins at -5 gives "coins: -5 is outside the range (at
    // least 0)".
    if (r.max == kAny) range = "at least " + std::to_string(r.min);
    return std::string(f.name) + ": " + std::to_string(v) + " is outside " +
           (r.max == kAny ? "the range (" + range + ")" : range);
  }
  return {};
}

std::vector<std::string> Clamp(PlayerDataClass& record) {
  std::vector<std::string> changed;
  for (const RecordField& f : kRecordFields) {
    if (!f.intMember) continue;
    int32_t& v = record.*f.intMember;
    const Range r = Of(f.name);
    const int32_t to = std::clamp(v, r.min, r.max);
    if (to == v) continue;
    // Built before the assignment below, while v still holds the old value.
    changed.push_back(std::string(f.name) + " " + std::to_string(v) + " -> " + std::to_string(to));
    v = to;
  }
  return changed;
}

}  // namespace vz::RecordRanges
