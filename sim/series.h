// What a simulated play leaves behind: the series sampled while it ran and the moments each
// room was reached. The table, the CSV and the plots are all drawn from these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vz::sim {

inline constexpr int kTracks = 9;  // smartphone, internet, then the seven categories
inline constexpr int kRooms = 8;

// Track names as the CSV's columns and the plots' legends read them, in track order.
inline constexpr std::array<const char*, kTracks> kTrackNames = {
    "smartphone", "internet",    "intrattenimento", "voiceover", "sfida",
    "ballo",      "videogiochi", "fitness",         "cucina"};

struct Sample {
  double playSeconds = 0;      // time with the game open, since the install
  double calendarSeconds = 0;  // wall-clock time since the install
  int64_t coins = 0;           // the balance
  double incomePerHour = 0;    // coins earned per hour of play, over the last few minutes
  int room = 1;
  std::array<int32_t, kTracks> levels{};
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
