// The game's vocabulary in one place: the seven content categories, the nine upgrade tracks and
// the eight rooms, each declared once with every name, key and number that belongs to it. Every
// per-category, per-track and per-room table in the game is built from these or checked against
// them at compile time, so a new category is one entry here plus its data and art.
// Nothing from game/ above this folder is included: every layer may use it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace vz {

namespace catalog {

// The ten integers of a category's element in a room's result range asset, in this order.
inline constexpr int kRangeFieldCount = 10;

// A content category (`ContentCategory` 0..6 is its index in kCategories, the value stored
// under "SelectedCategory" and the order of every per-category table).
struct Category {
  std::string_view name;   // as the game spells it; also the stem of its lock objects
  std::string_view gloss;  // English
  int firstRoom;           // the room that opens it
  // The record's and the mirror's field holding its level.
  std::string_view recordLevel, mirrorLevel;
  // Phrase key of its name (list caption, upgrade row, new-vlip caption, room news).
  std::string_view nameKey;
  // Scene objects: the list entry ("ChallengeBTN"; "Row" + it is its row) and the upgrade row's
  // stem ("Sfide" -> "SfideUpgradeGaObj").
  std::string_view entryObject, upgradeRow;
  // Its upgrade track: the preference written on each level ("SfidaValue"), its field in the
  // base prices asset ("sfide"), and the growth of its price per level, in percent.
  std::string_view prefKey, priceKey;
  int32_t growthPercent;
  // Its array in result_ranges_roomN.json and that element's ten keys (minViews, maxViews,
  // minCoins, maxCoins, minLikes, maxLikes, minFollowers, maxFollowers, minComments,
  // maxComments), spelt as the shipped assets spell them.
  std::string_view rangeKey;
  std::array<std::string_view, kRangeFieldCount> rangeFields;
  // Its field in timer_base_roomN.json.
  std::string_view timerKey;
  // Art: the fixed icon of its upgrade row, or "" when the row shows its room equipment models.
  std::string_view icon;
};

// clang-format off
inline constexpr std::array<Category, 7> kCategories = {{
  {"Intrattenimento", "entertainment", 1, "entertainmentLevel", "entertainmentLevelTemp",
   "IntrattenimentoNomeUpgradeTab", "IntrattenimentoBTN", "Intrattenimento",
   "IntrattenimentoValue", "intrattenimento", 16,
   "intrattenimento", {"minViewsIntrattenimento", "maxViewsIntrattenimento", "minCoinsIntrattenimento", "maxCoinsIntrattenimento", "minLikesIntrattenimento", "maxLikesIntrattenimento", "minFollowersIntrattenimento", "maxFollowersIntrattenimento", "minCommentsIntrattenimento", "maxCommentsIntrattenimento"},
   "intrattenimento", "track_intrattenimento"},
  // The record's field has no Level suffix, unlike its sisters.
  {"VoiceOver", "voice-over", 2, "voiceOver", "voiceOverLevelTemp",
   "VoiceOverNomeUpgradeTab", "VoiceOverBTN", "VoiceOver",
   "VoiceOverValue", "voiceOver", 16,
   "voiceOver", {"minViewsVoiceOver", "maxViewsVoiceOver", "minCoinsVoiceOver", "maxCoinsVoiceOver", "minLikesVoiceOver", "maxLikesVoiceOver", "minFollowersVoiceOver", "maxFollowersVoiceOver", "minCommentsVoiceOver", "maxCommentsVoiceOver"},
   "voiceOver", "track_voiceover"},
  // Entry "ChallengeBTN", row "Sfide", prices "sfide", timer "challenge": each as scripts and
  // assets already know it. "maxCoinsSfdia" is how the assets spell it.
  {"Sfida", "challenge", 3, "challengeLevel", "challengeLevelTemp",
   "SfidaNomeUpgradeTab", "ChallengeBTN", "Sfide",
   "SfidaValue", "sfide", 11,
   "sfida", {"minViewsSfida", "maxViewsSfida", "minCoinsSfida", "maxCoinsSfdia", "minLikesSfida", "maxLikesSfida", "minFollowersSfida", "maxFollowersSfida", "minCommentsSfida", "maxCommentsSfida"},
   "challenge", "track_sfida"},
  // ... and "maxCommentsballo", with a lower-case b.
  {"Ballo", "dance", 4, "danceLevel", "danceLevelTemp",
   "BalloNomeUpgradeTab", "BalloBTN", "Ballo",
   "BalloValue", "ballo", 11,
   "ballo", {"minViewsBallo", "maxViewsBallo", "minCoinsBallo", "maxCoinsBallo", "minLikesBallo", "maxLikesBallo", "minFollowersBallo", "maxFollowersBallo", "minCommentsBallo", "maxCommentsballo"},
   "ballo", ""},
  {"Videogiochi", "gaming", 5, "gamingLevel", "gamingLevelTemp",
   "VideogiochiNomeUpgradeTab", "VideogiochiBTN", "Videogiochi",
   "VideogiochiValue", "videogiochi", 11,
   "videogiochi", {"minViewsVideogiochi", "maxViewsVideogiochi", "minCoinsVideogiochi", "maxCoinsVideogiochi", "minLikesVideogiochi", "maxLikesVideogiochi", "minFollowersVideogiochi", "maxFollowersVideogiochi", "minCommentsVideogiochi", "maxCommentsVideogiochi"},
   "videogiochi", ""},
  {"Fitness", "fitness", 7, "fitnessLevel", "fitnessLevelTemp",
   "FitnessNomeUpgradeTab", "FitnessBTN", "Fitness",
   "FitnessValue", "fitness", 10,
   "fitness", {"minViewsFitness", "maxViewsFitness", "minCoinsFitness", "maxCoinsFitness", "minLikesFitness", "maxLikesFitness", "minFollowersFitness", "maxFollowersFitness", "minCommentsFitness", "maxCommentsFitness"},
   "fitness", ""},
  {"Cucina", "cooking", 8, "kitchenLevel", "kitchenLevelTemp",
   "CucinaNomeUpgradeTab", "CucinaBTN", "Cucina",
   "CucinaValue", "cucina", 10,
   "cucina", {"minViewsCucina", "maxViewsCucina", "minCoinsCucina", "maxCoinsCucina", "minLikesCucina", "maxLikesCucina", "minFollowersCucina", "maxFollowersCucina", "minCommentsCucina", "maxCommentsCucina"},
   "cucina", ""},
}};
// clang-format on

// An upgrade track: the two devices first, then one per category in category order.
struct Track {
  std::string_view name;
  std::string_view recordLevel, mirrorLevel;
  std::string_view nameKey;
  std::string_view upgradeRow;  // row objects' stem: "SmartphoneUpgradeGaObj", "SfideUpgradeGaObj"
  std::string_view prefKey;     // "SmartphoneValue" ...
  std::string_view priceKey;    // its field in upgrade_prices.json
  int32_t growthPercent;
  std::string_view icon;  // "" when the row shows the room equipment models
  int category;           // index in kCategories; -1 for a device
};

// clang-format off
inline constexpr std::array<Track, 2> kDevices = {{
  {"Smartphone", "smartphoneLevel", "smartphoneLevelTemp", "SmartphoneNomeUpgradeTab",
   "Smartphone", "SmartphoneValue", "smartphone", 20, "", -1},
  {"Internet", "internetLevel", "internetLevelTemp", "InternetNomeUpgradeTab",
   "Internet", "InternetValue", "internet", 16, "", -1},
}};
// clang-format on

// A room: its scene; its field in room_prices.json ("" for room 1, where a player starts); and
// the phrase key of what it brings when nothing new opens there (room 1 is the first room,
// room 6 a bigger one), the others bringing the category they open. Its maximum levels and
// price factor are in game/economy/upgrade_prices.cpp, its assets are result_ranges_roomN.json
// and timer_base_roomN.json.
struct Room {
  std::string_view scene;
  std::string_view priceKey;
  std::string_view ownNewsKey;
};

inline constexpr std::array<Room, 8> kRooms = {{
    {"Room1", "", "PrimaStanza"},
    {"Room2", "room2", ""},
    {"Room3", "room3", ""},
    {"Room4", "room4", ""},
    {"Room5", "room5", ""},
    {"Room6", "room6", "StanzaPiuGrande"},
    {"Room7", "room7", ""},
    {"Room8", "room8", ""},
}};

}  // namespace catalog

// The counts, once.
inline constexpr int kCategoryCount = static_cast<int>(catalog::kCategories.size());
inline constexpr int kDeviceCount = static_cast<int>(catalog::kDevices.size());
inline constexpr int kTrackCount = kDeviceCount + kCategoryCount;
inline constexpr int kRoomCount = static_cast<int>(catalog::kRooms.size());
// The categories after the first are locked until bought; the first is open from room 1.
inline constexpr int kLockableCount = kCategoryCount - 1;

namespace catalog {

// Track of a category and back (-1 for a device or any other value).
constexpr int TrackOfCategory(int category) {
  return category >= 0 && category < kCategoryCount ? kDeviceCount + category : -1;
}
constexpr int CategoryOfTrack(int track) {
  return track >= kDeviceCount && track < kTrackCount ? track - kDeviceCount : -1;
}
// Index of a lockable track among the lockable ones (-1 for the devices and the first category).
constexpr int LockableOfTrack(int track) {
  return track > kDeviceCount && track < kTrackCount ? track - kDeviceCount - 1 : -1;
}
constexpr int CategoryOfLockable(int lockable) {
  return lockable >= 0 && lockable < kLockableCount ? lockable + 1 : -1;
}

constexpr bool ValidCategory(int category) {
  return category >= 0 && category < kCategoryCount;
}
constexpr bool ValidTrack(int track) {
  return track >= 0 && track < kTrackCount;
}
constexpr bool ValidRoom(int room) {
  return room >= 1 && room <= kRoomCount;
}

constexpr Track MakeTrack(int track) {
  if (track < kDeviceCount) return kDevices[static_cast<size_t>(track)];
  const Category& c = kCategories[static_cast<size_t>(track - kDeviceCount)];
  return {c.name,    c.recordLevel, c.mirrorLevel,   c.nameKey, c.upgradeRow,
          c.prefKey, c.priceKey,    c.growthPercent, c.icon,    track - kDeviceCount};
}

template <size_t... I>
constexpr std::array<Track, sizeof...(I)> MakeTracks(std::index_sequence<I...>) {
  return {MakeTrack(static_cast<int>(I))...};
}

// The nine tracks in track order: Smartphone, Internet, then the categories.
inline constexpr std::array<Track, kTrackCount> kTracks =
    MakeTracks(std::make_index_sequence<kTrackCount>{});

// The track called `name` ("Sfida"); a track with no name when there is none.
constexpr Track TrackNamed(std::string_view name) {
  for (const Track& t : kTracks)
    if (t.name == name) return t;
  return {};
}

// The tracks whose upgrade row shows room equipment models (no fixed icon): the devices, Ballo,
// Videogiochi, Fitness and Cucina. A model track's index is its place among these.
constexpr bool HasModels(const Track& t) {
  return t.icon.empty();
}
constexpr int CountModelTracks() {
  int n = 0;
  for (const Track& t : kTracks) n += HasModels(t) ? 1 : 0;
  return n;
}

}  // namespace catalog

inline constexpr int kModelTrackCount = catalog::CountModelTracks();

namespace catalog {

// Upgrade track of each model track.
inline constexpr std::array<int, kModelTrackCount> kModelTracks = [] {
  std::array<int, kModelTrackCount> tracks{};
  size_t n = 0;
  for (int t = 0; t < kTrackCount; ++t)
    if (HasModels(kTracks[static_cast<size_t>(t)])) tracks[n++] = t;
  return tracks;
}();
// The model track of an upgrade track, or -1 for a track with a fixed icon.
constexpr int ModelOfTrack(int track) {
  for (int m = 0; m < kModelTrackCount; ++m)
    if (kModelTracks[static_cast<size_t>(m)] == track) return m;
  return -1;
}

// The category room `room` opens, or -1 (room 6 opens none).
constexpr int CategoryOpenedIn(int room) {
  for (int c = 0; c < kCategoryCount; ++c)
    if (kCategories[static_cast<size_t>(c)].firstRoom == room) return c;
  return -1;
}
constexpr bool RoomOffers(int room, int category) {
  return ValidRoom(room) && ValidCategory(category) &&
         room >= kCategories[static_cast<size_t>(category)].firstRoom;
}
// How many categories room 1..8 offers (0 for any other room).
constexpr int CategoriesIn(int room) {
  int n = 0;
  for (int c = 0; c < kCategoryCount; ++c) n += RoomOffers(room, c) ? 1 : 0;
  return n;
}
// Phrase key of what room 1..8 brings, under its name in the room list.
constexpr std::string_view RoomNewsKey(int room) {
  if (!ValidRoom(room)) return {};
  const Room& r = kRooms[static_cast<size_t>(room - 1)];
  if (!r.ownNewsKey.empty()) return r.ownNewsKey;
  const int c = CategoryOpenedIn(room);
  return c < 0 ? std::string_view() : kCategories[static_cast<size_t>(c)].nameKey;
}

// What the rest of the game assumes of the order.
constexpr bool CategoriesInRoomOrder() {
  for (int c = 0; c < kCategoryCount; ++c) {
    const int room = kCategories[static_cast<size_t>(c)].firstRoom;
    if (!ValidRoom(room)) return false;
    if (c == 0 ? room != 1 : room < kCategories[static_cast<size_t>(c - 1)].firstRoom) return false;
  }
  return true;
}
static_assert(CategoriesInRoomOrder(),
              "categories are listed in the order their rooms open them, the first one in room 1 "
              "(the rest are the lockable ones)");
constexpr bool EveryRoomHasNews() {
  for (int room = 1; room <= kRoomCount; ++room)
    if (RoomNewsKey(room).empty()) return false;
  return true;
}
static_assert(EveryRoomHasNews(), "a room that opens no category needs its own news key");

}  // namespace catalog
}  // namespace vz
