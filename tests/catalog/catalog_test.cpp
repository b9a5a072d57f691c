// The catalog and the tables built from it: each covers every category, track and room and
// says what the catalog says, the shipped data has an entry for each, and the saturating
// arithmetic keeps every caller's result.
#include "game/catalog/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "game/catalog/saturating.h"
#include "game/economy/category_objects.h"
#include "game/economy/category_unlocking.h"
#include "game/economy/room_unlocking.h"
#include "game/economy/upgrade_prices.h"
#include "game/economy/upgrade_tab.h"
#include "game/flow/scene_names.h"
#include "game/income/extra_coins.h"
#include "game/income/passive_income.h"
#include "game/production/category_choice.h"
#include "game/production/recording_timer.h"
#include "game/production/room_sheets.h"
#include "game/production/video_results.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/record_ranges.h"
#include "game/state/temp_var.h"
#include "platform/json.h"
#include "sim/series.h"

namespace vz {
namespace {

using catalog::kCategories;
using catalog::kRooms;
using catalog::kTracks;

// Reads a data file from the source tree, so the shipped assets are what is tested. The last
// argument turns parse exceptions off: a missing or malformed file gives a discarded value, for
// which contains() is false, so a caller must assert contains() before it indexes. EXPECT stands
// here because ASSERT needs a function that returns void.
nlohmann::json ShippedJson(const std::string& file) {
  std::ifstream in(std::string(VERAVOZ_SOURCE_DIR "/data/") + file);
  EXPECT_TRUE(in.good()) << file;
  return nlohmann::json::parse(in, nullptr, false);
}

// ---- the catalog itself -------------------------------------------------------------------

TEST(Catalog, CountsAndOrder) {
  // The counts are written out as numbers because the loops in the other tests run up to these
  // same constants and would follow a change without failing. They hang together: two devices and
  // seven categories make nine tracks, and seven categories less the first make six lockable ones.
  EXPECT_EQ(kCategoryCount, 7);
  EXPECT_EQ(kTrackCount, 9);
  EXPECT_EQ(kRoomCount, 8);
  EXPECT_EQ(kLockableCount, 6);
  EXPECT_EQ(kModelTrackCount, 6);
  // The devices, then one track per category in category order, each carrying its category.
  EXPECT_EQ(kTracks[0].name, "Smartphone");
  EXPECT_EQ(kTracks[1].name, "Internet");
  // Category c sits at track c + 2, after the two devices: category 0 is track 2 and category 6 is
  // track 8, the last. The mapping is checked in both directions.
  for (int c = 0; c < kCategoryCount; ++c) {
    const catalog::Track& t = kTracks[static_cast<size_t>(catalog::TrackOfCategory(c))];
    EXPECT_EQ(t.name, kCategories[static_cast<size_t>(c)].name);
    EXPECT_EQ(t.category, c);
    EXPECT_EQ(catalog::CategoryOfTrack(catalog::TrackOfCategory(c)), c);
  }
  // A device has no category and carries -1, which is how the per-track loops tell it from a
  // category's track.
  EXPECT_EQ(kTracks[0].category, -1);
  EXPECT_EQ(kTracks[1].category, -1);
}

// Every name and key is there and none is shared where the game needs them apart.
TEST(Catalog, NamesAndKeysAreSetAndDistinct) {
  // Takes a pointer to member, so one lambda checks any text column of either the tracks, the
  // categories or the rooms. The set's insert reports false in `second` when the text was already
  // there, which names the repeated value in the failure.
  auto distinct = [](auto member, auto& table, const char* what) {
    std::set<std::string_view> seen;
    for (const auto& e : table) {
      const std::string_view v = e.*member;
      EXPECT_FALSE(v.empty()) << what;
      EXPECT_TRUE(seen.insert(v).second) << what << " " << v << " twice";
    }
  };
  distinct(&catalog::Track::name, kTracks, "track name");
  distinct(&catalog::Track::recordLevel, kTracks, "record field");
  distinct(&catalog::Track::mirrorLevel, kTracks, "mirror field");
  distinct(&catalog::Track::nameKey, kTracks, "name key");
  distinct(&catalog::Track::upgradeRow, kTracks, "upgrade row");
  distinct(&catalog::Track::prefKey, kTracks, "pref key");
  distinct(&catalog::Track::priceKey, kTracks, "price key");
  distinct(&catalog::Category::gloss, kCategories, "gloss");
  distinct(&catalog::Category::entryObject, kCategories, "entry object");
  distinct(&catalog::Category::rangeKey, kCategories, "range key");
  distinct(&catalog::Category::timerKey, kCategories, "timer key");
  distinct(&catalog::Room::scene, kRooms, "room scene");
  for (const catalog::Category& c : kCategories) {
    // Range field names need to differ only within their own category, as each category is read
    // from its own list. A repeated name would collapse in the set and leave it smaller than the
    // array.
    std::set<std::string_view> fields(c.rangeFields.begin(), c.rangeFields.end());
    EXPECT_EQ(fields.size(), c.rangeFields.size()) << c.name;
    // These two keys are built from the category's name, so renaming a category means renaming
    // them too: Sfida gives SfidaNomeUpgradeTab and SfidaValue.
    EXPECT_EQ(c.nameKey, std::string(c.name) + "NomeUpgradeTab");
    EXPECT_EQ(c.prefKey, std::string(c.name) + "Value");
  }
}

// What each room opens and brings, as the list and the room panel show it.
TEST(Catalog, RoomsOpenTheirCategories) {
  struct Case {
    int room, opens, offered;
    std::string_view news;
  };
  // Room 6 is the odd one: it opens no category (-1), so the number offered stays at 5 and its
  // news is a text of its own. From there on the room number and the category count no longer move
  // together: room 7 opens category 5 and offers 6.
  const Case cases[] = {
      {1, 0, 1, "PrimaStanza"},
      {2, 1, 2, "VoiceOverNomeUpgradeTab"},
      {3, 2, 3, "SfidaNomeUpgradeTab"},
      {4, 3, 4, "BalloNomeUpgradeTab"},
      {5, 4, 5, "VideogiochiNomeUpgradeTab"},
      {6, -1, 5, "StanzaPiuGrande"},
      {7, 5, 6, "FitnessNomeUpgradeTab"},
      {8, 6, 7, "CucinaNomeUpgradeTab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("room " + std::to_string(c.room));
    EXPECT_EQ(catalog::CategoryOpenedIn(c.room), c.opens);
    EXPECT_EQ(catalog::CategoriesIn(c.room), c.offered);
    EXPECT_EQ(CategoriesInRoom(c.room), c.offered);
    EXPECT_EQ(catalog::RoomNewsKey(c.room), c.news);
    EXPECT_EQ(kRooms[static_cast<size_t>(c.room - 1)].scene, "Room" + std::to_string(c.room));
  }
  // Both ends matter. Room 9 is past every category's first room, so a bare `room >= firstRoom`
  // would offer category 0 there; the room itself has to be checked as well.
  for (int bad : {0, 9, -1}) {
    EXPECT_EQ(catalog::CategoriesIn(bad), 0);
    EXPECT_EQ(catalog::RoomNewsKey(bad), "");
    EXPECT_FALSE(catalog::RoomOffers(bad, 0));
  }
}

// Three numberings meet here: track, category and lockable. VoiceOver is track 3, category 1 and
// lockable 0, and it opens in room 2; passing one kind of index where another is expected still
// compiles.
TEST(Catalog, LockableIndices) {
  // VoiceOver ... Cucina are lockable 0..5 (tracks 3..8); the devices and Intrattenimento not.
  for (int t = 0; t < kTrackCount; ++t) {
    SCOPED_TRACE(std::string(kTracks[static_cast<size_t>(t)].name));
    EXPECT_EQ(LockableIndex(t), t >= 3 ? t - 3 : -1);
    EXPECT_EQ(IsLockable(t), t >= 3);
  }
  // Track 9 is just past the end. By subtraction alone it would become lockable 6, one more than
  // the six that exist, so the upper bound needs its own check.
  EXPECT_FALSE(IsLockable(kTrackCount));
  EXPECT_FALSE(IsLockable(-1));
  for (int l = 0; l < kLockableCount; ++l) {
    const int c = catalog::CategoryOfLockable(l);
    EXPECT_EQ(UnlockRoomOf(l), kCategories[static_cast<size_t>(c)].firstRoom);
    EXPECT_EQ(FirstRoomOf(catalog::TrackOfCategory(c)),
              kCategories[static_cast<size_t>(c)].firstRoom);
  }
  // An index that names no lockable gets room 9, one past the last, so a test of the form `room >=
  // UnlockRoomOf(l)` holds for none of the eight rooms.
  EXPECT_EQ(UnlockRoomOf(kLockableCount), kRoomCount + 1);
  EXPECT_EQ(UnlockRoomOf(-1), kRoomCount + 1);
}

// ---- tables of the record and the mirror ----------------------------------------------------

TEST(CatalogTables, TrackLevelsAreTheMirrorAndRecordFieldsNamed) {
  TempVar_FromJsonClass mirror;
  for (int t = 0; t < kTrackCount; ++t) {
    const catalog::Track& track = kTracks[static_cast<size_t>(t)];
    SCOPED_TRACE(std::string(track.name));
    // A field can be looked up by its mirror name or its record name, and both must lead to the
    // same entry, hence the comparison of pointers. The null check comes first because the entry
    // is dereferenced below.
    const MirrorField* byMirror = FindMirrorField(track.mirrorLevel);
    const MirrorField* byRecord = FindMirrorField(track.recordLevel);
    ASSERT_NE(byMirror, nullptr);
    EXPECT_EQ(byMirror, byRecord);
    EXPECT_EQ(byMirror->intMember, kTrackLevelMembers[static_cast<size_t>(t)]);
    // Written through the track, read back through the named field (and as a category).
    TrackLevel(mirror, t) = 100 + t;
    EXPECT_EQ(mirror.*byMirror->intMember, 100 + t);
    if (track.category >= 0) {
      EXPECT_EQ(CategoryLevel(mirror, track.category), 100 + t);
    }
  }
  // A category out of range reads as level 0, the same as one still locked, instead of indexing
  // past the table.
  EXPECT_EQ(CategoryLevel(mirror, -1), 0);
  EXPECT_EQ(CategoryLevel(mirror, kCategoryCount), 0);
  EXPECT_EQ(IntMirrorMember("nicknameTemp"), nullptr);  // text, not an integer
  EXPECT_EQ(IntMirrorMember("noSuchTemp"), nullptr);
}

// Ties the range accepted for a saved level to the highest level the game allows in the last room.
// If one is raised without the other, this fails. The check above zero keeps two missing entries,
// 0 and 0, from passing as equal.
TEST(CatalogTables, RecordRangesCoverEveryTrackLevel) {
  for (int t = 0; t < kTrackCount; ++t) {
    const catalog::Track& track = kTracks[static_cast<size_t>(t)];
    const RecordRanges::Range r = RecordRanges::Of(track.recordLevel);
    EXPECT_EQ(r.min, 0) << track.name;
    EXPECT_EQ(r.max, MaxLevelFor(kRoomCount, t)) << track.name;  // the top room allows the most
    EXPECT_GT(r.max, 0) << track.name;
  }
  EXPECT_EQ(RecordRanges::Of("roomLevel").max, kRoomCount);
}

TEST(CatalogTables, ResetLeavesDevicesAndFirstCategoryAtOne) {
  TempVar_FromJsonClass mirror;
  // Starts from 77, a value the reset never gives, so a track the reset skipped shows up even
  // where the expected level is 0.
  for (int t = 0; t < kTrackCount; ++t) TrackLevel(mirror, t) = 77;
  ResetUpgradeLevels(mirror);
  const int32_t expected[] = {1, 1, 1, 0, 0, 0, 0, 0, 0};
  for (int t = 0; t < kTrackCount; ++t)
    EXPECT_EQ(TrackLevel(mirror, t), expected[t]) << kTracks[static_cast<size_t>(t)].name;
}

// ---- asset readers: each field is read under the catalog's key --------------------------------

TEST(CatalogTables, PriceBaseReadsEachTrackUnderItsKey) {
  // Gives each track a price that encodes its index, so a price read under a neighbour's key is
  // off by a visible amount: Sfida is track 4 and must come back as 1004.
  nlohmann::json element;
  for (int t = 0; t < kTrackCount; ++t)
    element[std::string(kTracks[static_cast<size_t>(t)].priceKey)] = 1000 + t;
  // The asset keeps its prices in the first element of a list, so the inner braces around
  // `element` are there to make an array of one.
  const std::string text = nlohmann::json{{"pricesBase", {element}}}.dump();
  PriceBaseList list;
  std::string error;
  ASSERT_TRUE(Json::ParseOverwrite(text, list, &error)) << error;
  ASSERT_EQ(list.pricesBase.size(), 1u);
  const PriceBase& p = list.pricesBase[0];
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(p.ForTrack(t), 1000 + t) << t;
  // The named fields are the asset's.
  EXPECT_EQ(p.smartphone, 1000);
  EXPECT_EQ(p.intrattenimento, 1002);
  EXPECT_EQ(p.sfide, 1004);
  EXPECT_EQ(p.cucina, 1008);
  // A track out of range costs 0, so a caller cannot tell it from a real price of zero by the
  // result alone.
  EXPECT_EQ(p.ForTrack(-1), 0);
  EXPECT_EQ(p.ForTrack(kTrackCount), 0);
}

TEST(CatalogTables, TimerBaseReadsEachCategoryUnderItsKey) {
  nlohmann::json element;
  for (int c = 0; c < kCategoryCount; ++c)
    element[std::string(kCategories[static_cast<size_t>(c)].timerKey)] = 60 + c;
  TimerBaseCategorieList list;
  std::string error;
  ASSERT_TRUE(
      ParseTimerBase(nlohmann::json{{"timerBaseCategorie", {element}}}.dump(), list, &error))
      << error;
  const TimerBaseCategorie& b = list.timerBaseCategorie[0];
  for (int c = 0; c < kCategoryCount; ++c) EXPECT_EQ(b.ForCategory(c), 60 + c) << c;
  // The named member and the index must reach the same value: `challenge` belongs to category 2,
  // hence 60 + 2.
  EXPECT_EQ(b.challenge, 62);
  EXPECT_EQ(b.cucina, 66);
  EXPECT_EQ(b.ForCategory(kCategoryCount), 0);
  EXPECT_EQ(b.ForCategory(-1), 0);
}

TEST(CatalogTables, RoomPricesReadEachRoomUnderItsKey) {
  nlohmann::json element;
  // Starts at room 2 because the first room is not bought; ForRoom(1) gives 0, the same as a room
  // past the end.
  for (int room = 2; room <= kRoomCount; ++room)
    element[std::string(kRooms[static_cast<size_t>(room - 1)].priceKey)] = room * 111;
  RoomPricesList list;
  std::string error;
  ASSERT_TRUE(ParseRoomPrices(nlohmann::json{{"roomPrices", {element}}}.dump(), list, &error))
      << error;
  for (int room = 2; room <= kRoomCount; ++room)
    EXPECT_EQ(list.roomPrices[0].ForRoom(room), room * 111) << room;
  EXPECT_EQ(list.roomPrices[0].room5, 555);
  EXPECT_EQ(list.roomPrices[0].ForRoom(1), 0);
  EXPECT_EQ(list.roomPrices[0].ForRoom(kRoomCount + 1), 0);
}

TEST(CatalogTables, RangeReadersReadEachCategoryUnderItsKeys) {
  nlohmann::json doc;
  for (int c = 0; c < kCategoryCount; ++c) {
    nlohmann::json element;
    const catalog::Category& cat = kCategories[static_cast<size_t>(c)];
    // The value tells both the category and the field: 302 can only be field 2 of category 3. A
    // reader that mixes up two lists or two fields is caught either way.
    for (int i = 0; i < catalog::kRangeFieldCount; ++i)
      element[std::string(cat.rangeFields[static_cast<size_t>(i)])] = c * 100 + i;
    doc[std::string(cat.rangeKey)] = {element};
  }
  const std::string text = doc.dump();
  for (int c = 0; c < kCategoryCount; ++c) {
    SCOPED_TRACE(std::string(kCategories[static_cast<size_t>(c)].name));
    EXPECT_EQ(kCategoryRangeKeys[static_cast<size_t>(c)].listKey,
              kCategories[static_cast<size_t>(c)].rangeKey);
    std::string error;
    const auto range = ReadCategoryRange(text, c, &error);
    ASSERT_TRUE(range) << error;
    for (int i = 0; i < kRangeEndCount; ++i)
      EXPECT_EQ((*range)[static_cast<size_t>(i)], c * 100 + i);
    // The sheets read the same minimum under the same key.
    std::array<float, kCategoryCount> minCoins{};
    // The second argument is a number of categories, not a room. For c = 3 it asks for four,
    // `filled` must come back as 4, and entry 3 holds 300 plus the index of the minimum coins
    // field.
    int filled = 0;
    ASSERT_TRUE(ReadSheetMinCoins(text, c + 1, minCoins, filled, &error)) << error;
    EXPECT_EQ(filled, c + 1);
    EXPECT_EQ(minCoins[static_cast<size_t>(c)], static_cast<float>(c * 100 + kMinCoins));
  }
  std::string error;
  // Past the last category the result is empty and the error says so, which sets it apart from a
  // range whose numbers happen to be zero.
  EXPECT_FALSE(ReadCategoryRange(text, kCategoryCount, &error));
  EXPECT_NE(error.find("no category"), std::string::npos);
}

// The assets' own spellings stay, misspelt as they are.
TEST(CatalogTables, AssetSpellingsKept) {
  // These are keys in the data files. Correcting a spelling in the catalog alone would make the
  // readers look for a key the asset does not have.
  EXPECT_EQ(kCategoryRangeKeys[2].fields[kMaxCoins], "maxCoinsSfdia");
  EXPECT_EQ(kCategoryRangeKeys[3].fields[kMaxComments], "maxCommentsballo");
  // Category 2 goes by several words: its timer key and button say challenge, its price key and
  // upgrade row say sfide. None of them can be built from the name Sfida.
  EXPECT_EQ(kCategories[2].timerKey, "challenge");
  EXPECT_EQ(kCategories[2].priceKey, "sfide");
  EXPECT_EQ(kCategories[2].upgradeRow, "Sfide");
  EXPECT_EQ(kCategories[2].entryObject, "ChallengeBTN");
  EXPECT_EQ(kCategories[1].recordLevel, "voiceOver");
}

// ---- what the other tables say ---------------------------------------------------------------

TEST(CatalogTables, PerTrackTablesAgree) {
  for (int t = 0; t < kTrackCount; ++t) {
    const catalog::Track& track = kTracks[static_cast<size_t>(t)];
    SCOPED_TRACE(std::string(track.name));
    EXPECT_EQ(kGrowthPercent[static_cast<size_t>(t)], track.growthPercent);
    EXPECT_EQ(pref::kUpgradeTrackValueKeys[static_cast<size_t>(t)], track.prefKey);
    // A track's pref key also has to be listed in kAllKeys; adding a track without extending that
    // list fails here.
    EXPECT_NE(std::find(pref::kAllKeys.begin(), pref::kAllKeys.end(), track.prefKey),
              pref::kAllKeys.end());
    // The CSV's column is the track's name in lower case.
    std::string lower(track.name);
    // The cast to unsigned char is needed because tolower is undefined for a negative char.
    // VoiceOver becomes voiceover.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(sim::kTrackNames[static_cast<size_t>(t)], lower);
    // Model tracks and equipment pieces are the same list.
    const int m = catalog::ModelOfTrack(t);
    // Must hold both ways: a track with a model has no icon, and a track without a model must name
    // one.
    EXPECT_EQ(m >= 0, track.icon.empty());
    if (m >= 0) {
      EXPECT_EQ(UpgradeTrackOf(m), t);
      EXPECT_EQ(EquipmentTag(static_cast<EquipmentPiece>(m)), track.name);
    }
  }
  EXPECT_EQ(pref::SfidaValue, "SfidaValue");
  EXPECT_EQ(pref::SmartphoneValue, "SmartphoneValue");
}

TEST(CatalogTables, PerCategoryTablesAgree) {
  for (int c = 0; c < kCategoryCount; ++c) {
    const catalog::Category& cat = kCategories[static_cast<size_t>(c)];
    SCOPED_TRACE(std::string(cat.name));
    EXPECT_EQ(CategoryNameKey(c), cat.nameKey);
    EXPECT_EQ(kCategoryFirstRoom[static_cast<size_t>(c)], cat.firstRoom);
    for (int room = 1; room <= kRoomCount; ++room)
      EXPECT_EQ(RoomOffersCategory(room, c), room >= cat.firstRoom) << room;
    // The maximum level opens in the category's room and not before.
    const int t = catalog::TrackOfCategory(c);
    EXPECT_GT(MaxLevelFor(cat.firstRoom, t), 0);
    // Checks the room just before the opening one, where the maximum must still be 0: category 5
    // has none in room 6 and some in room 7. A category open from room 1 has no earlier room to
    // look at.
    if (cat.firstRoom > 1) {
      EXPECT_EQ(MaxLevelFor(cat.firstRoom - 1, t), 0);
    }
  }
  EXPECT_EQ(CategoryNameKey(kCategoryCount), "");
  EXPECT_EQ(CategoryNameKey(-1), "");
}

TEST(CatalogTables, RoomTablesAgree) {
  // The two scene lists are indexed differently: the splash router has two entries ahead of the
  // rooms and the loader has one. Room 8 is therefore entry 9 of the first and entry 8 of the
  // second, the last in both.
  EXPECT_EQ(scene_names::SplashRouterScenes().size(), static_cast<size_t>(kRoomCount + 2));
  EXPECT_EQ(scene_names::SceneLoaderScenes().size(), static_cast<size_t>(kRoomCount + 1));
  for (int room = 1; room <= kRoomCount; ++room) {
    SCOPED_TRACE("room " + std::to_string(room));
    const std::string scene(kRooms[static_cast<size_t>(room - 1)].scene);
    EXPECT_EQ(scene_names::SplashRouterScenes()[static_cast<size_t>(room + 1)], scene);
    EXPECT_EQ(scene_names::SceneLoaderScenes()[static_cast<size_t>(room)], scene);
    EXPECT_GT(RoomPercentFor(room), 0.0f);
    for (int t = 0; t < kTrackCount; ++t) EXPECT_GE(MaxLevelFor(room, t), 0);
  }
}

// ---- the shipped data has an entry for each ----------------------------------------------------

TEST(CatalogData, ShippedAssetsHoldEveryEntry) {
  const nlohmann::json prices = ShippedJson("upgrade_prices.json");
  // The json is const, and operator[] on a const object is undefined for a missing key, so the key
  // and a first element are asserted before they are indexed.
  ASSERT_TRUE(prices.contains("pricesBase") && !prices["pricesBase"].empty());
  for (const catalog::Track& t : kTracks)
    EXPECT_TRUE(prices["pricesBase"][0].contains(std::string(t.priceKey))) << t.priceKey;
  const nlohmann::json rooms = ShippedJson("room_prices.json");
  ASSERT_TRUE(rooms.contains("roomPrices") && !rooms["roomPrices"].empty());
  for (int room = 2; room <= kRoomCount; ++room)
    EXPECT_TRUE(rooms["roomPrices"][0].contains(
        std::string(kRooms[static_cast<size_t>(room - 1)].priceKey)))
        << room;
  for (int room = 1; room <= kRoomCount; ++room) {
    SCOPED_TRACE("room " + std::to_string(room));
    const nlohmann::json ranges = ShippedJson(ResultRangeAssetName(room));
    const nlohmann::json timers = ShippedJson(TimerBaseAssetName(room));
    ASSERT_TRUE(timers.contains("timerBaseCategorie") && !timers["timerBaseCategorie"].empty());
    for (int c = 0; c < kCategoryCount; ++c) {
      const catalog::Category& cat = kCategories[static_cast<size_t>(c)];
      EXPECT_TRUE(timers["timerBaseCategorie"][0].contains(std::string(cat.timerKey))) << cat.name;
      // The timer check stands before this skip on purpose of order: a room's timer asset must
      // hold all seven categories, while its range asset needs those the room offers. Room 1 needs
      // seven timers but one range list.
      if (!catalog::RoomOffers(room, c)) continue;
      ASSERT_TRUE(ranges.contains(std::string(cat.rangeKey))) << cat.name;
      ASSERT_FALSE(ranges[std::string(cat.rangeKey)].empty()) << cat.name;
      for (std::string_view field : cat.rangeFields)
        EXPECT_TRUE(ranges[std::string(cat.rangeKey)][0].contains(std::string(field)))
            << cat.name << " " << field;
    }
  }
}

// ---- saturating arithmetic --------------------------------------------------------------------

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// The minimum lies one further from zero than the maximum, which is why kMax + kMin is -1 in the
// sums below.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Saturating, FloatToInt32) {
  struct Case {
    float in;
    int32_t out;
  };
  // Fractions are cut toward zero, so -1.9 gives -1. Converting a float outside the int32 range is
  // undefined in C++, so the limits must be tested before the cast. Floats just below 2^31 are 128
  // apart, which makes 2147483520 the last one that converts unclamped. NaN fails every comparison
  // and needs its own answer, 0.
  const Case cases[] = {
      {0.0f, 0},
      {1.9f, 1},
      {-1.9f, -1},
      {123456.7f, 123456},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, kMax},
      {3e10f, kMax},
      {-2147483648.0f, kMin},
      {-3e10f, kMin},
      {std::numeric_limits<float>::infinity(), kMax},
      {-std::numeric_limits<float>::infinity(), kMin},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ToInt32(c.in), c.out) << c.in;
}

TEST(Saturating, Sums) {
  struct Case {
    int32_t a;
    int64_t b;
    int32_t out;
  };
  // The second operand is 64-bit, and 5 plus the largest int64 overflows even there, so adding
  // first and clamping afterwards is not enough.
  const Case cases[] = {
      {100, 480, 580},
      {kMax - 10, 480, kMax},
      {kMin + 10, -480, kMin},
      {5, std::numeric_limits<int64_t>::max(), kMax},
      {5, std::numeric_limits<int64_t>::min(), kMin},
      {kMax, kMin, -1},
      {-7, 7, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddSaturated(c.a, c.b), c.out) << c.a << " + " << c.b;
    // The coin helper must give the same result as the general one, case by case.
    EXPECT_EQ(AddCoinsSaturating(c.a, c.b), c.out) << c.a << " + " << c.b;
  }
  // Widening to int64 before adding 1 gives 2147483648; the same sum in int32 would overflow
  // before the clamp saw it.
  EXPECT_EQ(ClampToInt32(int64_t{kMax} + 1), kMax);
  EXPECT_EQ(ClampToInt32(int64_t{kMin} - 1), kMin);
  EXPECT_EQ(ClampToInt32(-12), -12);
}

TEST(Saturating, FloatSums) {
  struct Case {
    int32_t into;
    float amount;
    int32_t out;
  };
  // The amount is turned into an int32 first and added second, and the order shows. 10 and -2.9
  // give 10 - 2 = 8, where a float sum of 7.1 would be cut to 7. With -5 and 3e10 the amount is
  // clamped to kMax before the addition, so the result is kMax - 5 and not kMax. NaN becomes 0 and
  // leaves 42 as it was.
  const Case cases[] = {
      {10, 2.9f, 12},
      {10, -2.9f, 8},
      {kMax - 1, 5.0f, kMax},
      {kMin + 1, -5.0f, kMin},
      {0, 3e10f, kMax},
      {-5, 3e10f, kMax - 5},
      {42, std::numeric_limits<float>::quiet_NaN(), 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddFloatSaturated(c.into, c.amount), c.out) << c.into << " + " << c.amount;
    EXPECT_EQ(AddAmount(c.into, c.amount), c.out) << c.into << " + " << c.amount;
  }
}

}  // namespace
}  // namespace vz
