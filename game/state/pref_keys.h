// Every key the game keeps in the preferences store, spelt exactly as stored (the misspelt
// "AlredyPlayed" / "AlredyExtracted" included: existing installs carry them). Components read
// and write these directly through PlayerPrefs; this file only keeps the spelling in one place.
#pragma once

#include <array>
#include <string_view>

#include "game/catalog/catalog.h"

namespace vz::pref {

// clang-format off
// First play, creation and recovery.
inline constexpr std::string_view AlredyPlayed = "AlredyPlayed";        // flag: a player exists
inline constexpr std::string_view AlredyExtracted = "AlredyExtracted";  // flag: template copied once
inline constexpr std::string_view TermsAccettati = "TermsAccettati";    // flag: terms accepted
inline constexpr std::string_view PlayerNickname = "PlayerNickname";    // text
inline constexpr std::string_view TutorialDone = "TutorialDone";        // flag, written only

// Recording and results.
inline constexpr std::string_view SelectedCategory = "SelectedCategory";  // int 0..6
inline constexpr std::string_view InRec = "InRec";                        // flag
inline constexpr std::string_view InReward = "InReward";                  // flag
// Which result "InReward" is owed for: the save's payment ledger names the results it holds.
inline constexpr std::string_view RewardVlipId = "RewardVlipId";          // text
inline constexpr std::string_view TimeValue = "TimeValue";                // float seconds left
inline constexpr std::string_view DateQuit = "DateQuit";                  // text time stamp
// Written as an int by the offline measurement and as a float by the recording timer; a write
// replaces value and kind, and each side reads back what the last writer stored.
inline constexpr std::string_view OfflineSeconds = "OfflineSeconds";
inline constexpr std::string_view likesRewardVlip = "likesRewardVlip";  // float
inline constexpr std::string_view VlipCounter = "VlipCounter";          // int 0..3

// Offline time.
inline constexpr std::string_view LastLogin = "LastLogin";  // text time stamp

// Review prompt and settings.
inline constexpr std::string_view ReviewDone = "ReviewDone";                      // flag
inline constexpr std::string_view ReviewCounter = "ReviewCounter";                // int 0..41
inline constexpr std::string_view Audio = "Audio";                                // 0 music on, 1 off
inline constexpr std::string_view Suoni = "Suoni";                                // 0 sounds on, 1 off
inline constexpr std::string_view SensibilitaRotazione = "SensibilitaRotazione";  // 0 mid, 1 low, 2 high
inline constexpr std::string_view Lingua = "Lingua";  // text: "it", "en", "" = the system's

// Upgrade tab progress, one per upgrade track; written only. Spelt by the catalog
// ("SmartphoneValue" ... "CucinaValue").
inline constexpr std::string_view SmartphoneValue = catalog::TrackNamed("Smartphone").prefKey;
inline constexpr std::string_view InternetValue = catalog::TrackNamed("Internet").prefKey;
inline constexpr std::string_view IntrattenimentoValue = catalog::TrackNamed("Intrattenimento").prefKey;
inline constexpr std::string_view VoiceOverValue = catalog::TrackNamed("VoiceOver").prefKey;
inline constexpr std::string_view SfidaValue = catalog::TrackNamed("Sfida").prefKey;
inline constexpr std::string_view BalloValue = catalog::TrackNamed("Ballo").prefKey;
inline constexpr std::string_view VideogiochiValue = catalog::TrackNamed("Videogiochi").prefKey;
inline constexpr std::string_view FitnessValue = catalog::TrackNamed("Fitness").prefKey;
inline constexpr std::string_view CucinaValue = catalog::TrackNamed("Cucina").prefKey;

// In track order.
inline constexpr std::array<std::string_view, kTrackCount> kUpgradeTrackValueKeys = [] {
  std::array<std::string_view, kTrackCount> keys{};
  for (size_t t = 0; t < keys.size(); ++t) keys[t] = catalog::kTracks[t].prefKey;
  return keys;
}();

// The whole list, for tools and tests that must know every key the game may write.
inline constexpr std::array<std::string_view, 30> kAllKeys = {
    AlredyPlayed,     AlredyExtracted,      TermsAccettati, PlayerNickname,   TutorialDone,
    SelectedCategory, InRec,                InReward,       TimeValue,        DateQuit,
    OfflineSeconds,   likesRewardVlip,      VlipCounter,    LastLogin,        ReviewDone,
    ReviewCounter,    Audio,                SensibilitaRotazione, SmartphoneValue, InternetValue,
    IntrattenimentoValue, VoiceOverValue,   SfidaValue,     BalloValue,       VideogiochiValue,
    FitnessValue,     CucinaValue,      Lingua,         RewardVlipId,     Suoni};

// clang-format on

// Every track's key is one the whole list holds.
constexpr bool ListHoldsEveryTrackKey() {
  for (std::string_view track : kUpgradeTrackValueKeys) {
    bool found = false;
    for (std::string_view key : kAllKeys) found = found || (!track.empty() && key == track);
    if (!found) return false;
  }
  return true;
}
static_assert(ListHoldsEveryTrackKey(), "a track's progress key is missing from kAllKeys");

}  // namespace vz::pref
