// A finished vlip's result: `Reward_Script` draws it on activation of the result panel from
// the room's result range asset, raised by the category's upgrade level (and, in 6 draws of
// 1000, by the for-you bonus), shows it, and pays it once; `RewardController` closes the
// panel. The result panel builder (scenes/result_panel) wires both; the room sheets read the
// same range assets through LoadResultRangeAsset.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"
#include "game/flow/amount_format.h"  // FloatDefaultText, which the result texts use

namespace vz {

class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
class RewardADSVlipResultRaddoppia;
class Vlip_MostraInterstitial;

// ---- result range assets ---------------------------------------------------------------

// The ten range ends of a category, in asset order.
enum RangeEnd {
  kMinViews,
  kMaxViews,
  kMinCoins,
  kMaxCoins,
  kMinLikes,
  kMaxLikes,
  kMinFollowers,
  kMaxFollowers,
  kMinComments,
  kMaxComments,
  kRangeEndCount
};

static_assert(kRangeEndCount == catalog::kRangeFieldCount, "the catalog lists ten range keys");

// The array key of each `ContentCategory` and the keys of its ten integers, as the assets
// spell them (Sfida's "maxCoinsSfdia" and Ballo's "maxCommentsballo" included): the catalog's.
struct CategoryRangeKeys {
  std::string_view listKey;
  std::array<std::string_view, kRangeEndCount> fields;
};
inline constexpr std::array<CategoryRangeKeys, kCategoryCount> kCategoryRangeKeys = [] {
  std::array<CategoryRangeKeys, kCategoryCount> keys{};
  for (size_t c = 0; c < keys.size(); ++c)
    keys[c] = {catalog::kCategories[c].rangeKey, catalog::kCategories[c].rangeFields};
  return keys;
}();

// First room that offers each category (Intrattenimento 1, VoiceOver 2, Sfida 3, Ballo 4,
// Videogiochi 5, Fitness 7, Cucina 8).
inline constexpr std::array<int, kCategoryCount> kCategoryFirstRoom = [] {
  std::array<int, kCategoryCount> rooms{};
  for (size_t c = 0; c < rooms.size(); ++c) rooms[c] = catalog::kCategories[c].firstRoom;
  return rooms;
}();
bool RoomOffersCategory(int roomLevel, int category);

// One element of a category's array; missing keys read as 0.
template <int Category>
struct CategoryRange {
  std::array<int32_t, kRangeEndCount> value{};
  template <class V>
  void Describe(V& v) {
    for (size_t i = 0; i < value.size(); ++i) v(kCategoryRangeKeys[Category].fields[i], value[i]);
  }
};

template <int Category>
struct CategoryRangeList {
  std::vector<CategoryRange<Category>> items;
  template <class V>
  void Describe(V& v) {
    v(kCategoryRangeKeys[Category].listKey, items);
  }
};

// The game's names for the seven list records.
using IntrattenimentoList = CategoryRangeList<0>;
using VoiceOverList = CategoryRangeList<1>;
using SfidaList = CategoryRangeList<2>;
using BalloList = CategoryRangeList<3>;
using VideogiochiList = CategoryRangeList<4>;
using FitnessList = CategoryRangeList<5>;
using CucinaList = CategoryRangeList<6>;

// The shipped asset of a room: "result_ranges_room<N>.json" in the shipped-data folder.
std::string ResultRangeAssetName(int roomLevel);
// Its text; nullopt (and an error log naming the file) when it cannot be read.
std::optional<std::string> LoadResultRangeAsset(int roomLevel);

// The first element of `category`'s array in an asset's text. nullopt, with `error` naming
// what is wrong, when the text does not parse or the array is missing or empty.
std::optional<std::array<int32_t, kRangeEndCount>> ReadCategoryRange(std::string_view assetText,
                                                                     int category,
                                                                     std::string* error);

// ---- the arithmetic -----------------------------------------------------------------------

// r raised by p percent, r + (r / 100) * p in float, rounded with halves to even.
float RaiseByPercent(float r, float percent);
// The level raise of views, likes, followers and comments (1.2 % a level) and of coins (2 %).
float LevelPercent(int32_t level);
float CoinsLevelPercent(int32_t level);
inline constexpr float kPerTePercent = 40;
inline constexpr float kTrendPercent = 60;
// Outcome draws 994..999 of 0..999 earn the for-you bonus.
bool IsPerTeOutcome(int32_t draw);

// ---- the components -------------------------------------------------------------------

class Reward_Script : public Component {
 public:
  VZ_COMPONENT(Reward_Script)

  Ref<RewardADSVlipResultRaddoppia> rewardVideoClass;  // polled after every frame; may be unset
  bool watchedAdReward = false;
  Ref<GameObject> closeButton;
  Ref<GameObject> rewardAdButton;
  Ref<GameObject> fattoButton;
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  int32_t roomLevel = 0;
  int32_t selectedCategory = 0;
  Ref<Text> viewsText, coinsText, likesText, followersText;
  float randComments = 0, commentsResult = 0, perTeComments = 0, trendComments = 0;
  float likesResult = 0;
  float randVlipResult = 0;
  float viewsResult = 0, coinsResult = 0, followersResult = 0;
  float randViews = 0, randCoins = 0, randLikes = 0, randFollowers = 0;
  float percentViews = 0, percentCoins = 0, percentLikes = 0, percentFollowers = 0,
        percentComment = 0;
  float minViews = 0, maxViews = 0, minCoins = 0, maxCoins = 0, minLikes = 0, maxLikes = 0,
        minFollowers = 0, maxFollowers = 0, minComments = 0, maxComments = 0;
  float perTeViews = 0, perTeCoins = 0, perTeLikes = 0, perTeFollowers = 0;
  float trendViews = 0, trendCoins = 0, trendLikes = 0, trendFollowers = 0;
  Ref<Text> categoriaText, livelloCategoriaText, risultatiText;
  std::array<std::string, kRoomCount> roomJSON;  // room1JSON ... room8JSON: the range assets' texts
  IntrattenimentoList myIntrattenimentoList;
  VoiceOverList myVoiceOverList;
  BalloList myBalloList;
  SfidaList mySfidaList;
  VideogiochiList myVideogiochiList;
  FitnessList myFitnessList;
  CucinaList myCucinaList;

  // Closing: the interstitial cadence counted once per result, and whether this result was
  // paid already (by the close control or by doubling).
  Ref<Vlip_MostraInterstitial> vlipInterstitial;
  bool resultPaid = false;
  bool resultClosed = false;
  // True once a result was drawn on this activation (a failed draw leaves it false).
  bool resultDrawn = false;
  bool perTeOutcome = false;  // the verdict on show is the for-you one

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void GenerateReward();
  void IntrattenimentoReward();
  void VoiceOverReward();
  void SfideReward();
  void BalloReward();
  void VideogiochiReward();
  void FitnessReward();
  void CucinaReward();
  void CalcoloGuadagniIntrattenimento();
  void CalcoloGuadagniVoiceOver();
  void CalcoloGuadagniSfide();
  void CalcoloGuadagniBallo();
  void CalcoloGuadagniVideogiochi();
  void CalcoloGuadagniFitness();
  void CalcoloGuadagniCucina();
  void RisultatoVlip();
  void PerTeRewards();
  void TrendRewards();
  void AssegnaTesto();
  void GeneraTestoPanel();
  void SalvaGuadagni();
  void RaddoppiaGuadagniReward();

  // What closing a result does before the panel goes, bound first on the close and done
  // controls: the close control pays a result not yet paid; both count the vlip as published
  // (`uploadedVlipsTemp` + 1) and run the interstitial cadence, once per result.
  void ChiudiRisultato();

 private:
  bool ParseRoomLists(int room);
  void CategoryReward(int category);
  void CalcoloGuadagni(int category);
  int32_t CategoryLevel(int category) const;
  std::string numberText_;  // reused by AssegnaTesto
  // The room and asset text the lists were last read from without an error: every result of a
  // room reads the same text again, and the lists only ever hold what it says.
  int parsedRoom_ = 0;
  std::string parsedText_;
};

class RewardController : public Component {
 public:
  VZ_COMPONENT(RewardController)

  Ref<Button> closePanel;
  Ref<Button> fattoButton;
  Ref<GameObject> rewardPanel;

  void Start() override;  // binds both controls to ClosePanelTest
  void ClosePanelTest();  // "InReward" = 0, then the panel goes
};

}  // namespace vz
