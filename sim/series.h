// What a simulated play leaves behind: the series sampled while it ran and the moments each
// room was reached. The table, the CSV and the plots are all drawn from these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/catalog/catalog.h"

namespace vz::sim {

// Track names as the CSV's columns and the plots' legends read them, in track order: the
// catalog's names in lower case.
inline constexpr std::array<const char*, kTrackCount> kTrackNames = {
    "smartphone", "internet",    "intrattenimento", "voiceover", "sfida",
    "ballo",      "videogiochi", "fitness",         "cucina"};
constexpr bool TrackNamesAreTheCatalogs() {
  for (size_t t = 0; t < kTrackNames.size(); ++t) {
    const char* name = kTrackNames[t];
    if (!name) return false;
    const std::string_view of = catalog::kTracks[t].name;
    size_t i = 0;
    for (; name[i] && i < of.size(); ++i) {
      const char c = of[i] >= 'A' && of[i] <= 'Z' ? static_cast<char>(of[i] - 'A' + 'a') : of[i];
      if (name[i] != c) return false;
    }
    if (name[i] || i != of.size()) return false;
  }
  return true;
}
static_assert(TrackNamesAreTheCatalogs(), "a CSV column does not name its track");

struct Sample {
  double playSeconds = 0;      // time with the game open, since the install
  double calendarSeconds = 0;  // wall-clock time since the install
  int64_t coins = 0;           // the balance
  double incomePerHour = 0;    // coins earned per hour of play, over the last few minutes
  int room = 1;
  std::array<int32_t, kTrackCount> levels{};
};

struct RoomReached {
  int room = 1;
  double playSeconds = 0;
  double calendarSeconds = 0;
};

struct Series {
  std::vector<Sample> samples;     // in time order, one every sampling step and one at the end
  std::vector<RoomReached> rooms;  // room 1 at 0, then each room as it was moved into
  std::string policy;              // "greedy", "saver", "casual"
  double hoursPerDay = 0;          // the run's settings, for the plots' captions
  int days = 0;
  // Calendar days count from the install day's midnight, as the table counts them: the install
  // itself is this many seconds into day 1.
  double installSecondsIntoDay = 0;
};

}  // namespace vz::sim
