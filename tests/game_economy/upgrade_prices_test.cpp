// Upgrade prices, maximum levels, the two row rules and purchases, on the formula and through
// the upgrade tab of a room-like scene.
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <limits>
#include <vector>

#include "economy_fixture.h"

namespace vz::test {
namespace {

// Checks the upgrade economy in two layers. The first tests call the price formula, the table of
// maximum levels and the row rules directly with worked numbers; the later ones boot a record,
// open the upgrade tab and buy through its script and buttons. A purchase changes tempVar_ at once
// and the saved record takes it over a frame later, so immediate results are read from tempVar_
// and lasting ones from ReadSave. Tests that boot in a loop shut the old runtime down before the
// next boot.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Begins with factor 1 and drops the factor that comes back, for cases that need the price alone.
// A room outside the table would be priced with that 1, so the test of such a room calls
// NextLevelPrice itself.
float Price(int32_t level, int32_t percent, float base, int32_t room) {
  float factor = 1.0f;
  return NextLevelPrice(level, percent, base, room, factor);
}

TEST(UpgradePriceFormula, WorkedValuesOfABaseOf100OnTheSmartphoneTrack) {
  struct Case {
    int32_t room;
    std::vector<float> byLevel;
  };
  // The list index is the level, and level 0 costs the base itself. Room 1 has factor 1: 100, 120,
  // 144, then 172.8 floored to 172, 206.4 to 206 and 247.2 to 247. The floor is taken at every
  // step and the next step starts from the floored price, so flooring once at the end would give
  // other numbers. Higher rooms grow faster: level 5 costs 250 in room 3 and 259 in room 8.
  const Case cases[] = {{1, {100, 120, 144, 172, 206, 247}},
                        {3, {100, 120, 144, 173, 208, 250}},
                        {8, {100, 121, 146, 177, 214, 259}}};
  for (const Case& c : cases)
    for (int32_t level = 0; level < static_cast<int32_t>(c.byLevel.size()); ++level)
      EXPECT_EQ(Price(level, 20, 100, c.room), c.byLevel[static_cast<size_t>(level)])
          << "room " << c.room << " level " << level;
}

TEST(UpgradePriceFormula, GrowthBelowOneCoinIsFlooredAway) {
  // 20 percent of 4 is 0.8, and 4.8 is floored back to 4, so no number of levels moves the price.
  for (int32_t level : {0, 1, 10, 330}) EXPECT_EQ(Price(level, 20, 4, 1), 4) << level;
  EXPECT_EQ(Price(0, 16, 0, 5), 0);
  EXPECT_EQ(Price(-3, 20, 100, 1), 100);  // no step below level 1
}

TEST(UpgradePriceFormula, SaturatesAtTheInt32LimitAndNeverWraps) {
  EXPECT_LT(Price(87, 20, 100, 8), 2147483647.0f);
  // The nearest float to 2147483647 is 2147483648, so the saturated price is one above kMax. Both
  // sides are compared as doubles, which hold the two numbers exactly; as floats they would look
  // equal.
  EXPECT_EQ(static_cast<double>(Price(88, 20, 100, 8)), static_cast<double>(kMax) + 1);  // float
  for (int32_t level : {88, 100, 330}) EXPECT_GT(Price(level, 20, 100, 8), 2.1e9f) << level;
  // A level far beyond any table (a damaged save) is priced at once, not stepped through.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_GT(Price(kMax, 20, 100, 8), 2.1e9f);
  // Both asks reach a price that further steps leave alone, the limit for base 100 and 4 itself
  // for base 4, so there is no need to walk 2147483647 levels.
  EXPECT_EQ(Price(kMax, 20, 4, 8), 4);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(UpgradePriceFormula, RoomOutsideTheTableKeepsThePreviousFactor) {
  // factor is input and output at once. Room 0 has no entry, so the 1.07 passed in is used and
  // kept: 100 + 1.07 x 20 = 121.4, floored to 121. Room 1 then overwrites it with its own 1.0.
  float factor = 1.07f;
  EXPECT_EQ(NextLevelPrice(1, 20, 100, 0, factor), 121);
  EXPECT_EQ(factor, 1.07f);
  EXPECT_EQ(NextLevelPrice(1, 20, 100, 1, factor), 120);
  EXPECT_EQ(factor, 1.0f);
}

// The price stepped level by level, as the formula reads, with the last step's working values.
struct Stepped {
  // increment and sum stay at -1 when no step is taken, which a step from a base of 0 or more
  // cannot produce.
  float price, increment, sum;
};
// The reference answer: it walks up from the base and remembers nothing between calls, so a wrong
// remembered answer in NextLevelPrice shows as a difference. Levels of 0 and below return the
// base.
Stepped StepByStep(int32_t level, int32_t percent, float base, float factor) {
  Stepped r{base, -1, -1};
  for (int32_t i = 1; i <= level; ++i) {
    // Divide, multiply by the percentage, then by the factor: another order can round differently
    // in the last bit, and the results are compared for exact equality.
    r.increment = factor * ((r.price / 100.0f) * static_cast<float>(percent));
    r.sum = r.price + r.increment;
    const float floored = std::floor(r.sum);  // saturating at the int32 limit
    // The limit is tested before the cast, because converting a float of 2147483648 or more to
    // int32_t is undefined.
    const float next =
        floored >= 2147483648.0f ? 2147483648.0f : static_cast<float>(static_cast<int32_t>(floored));
    // Later steps would repeat this one, so the walk can end here. increment and sum already
    // belong to this step: base 4 at 20 percent and factor 1 leaves about 0.8 and 4.8 while the
    // price stays 4.
    if (next == r.price) break;
    r.price = next;
  }
  return r;
}

TEST(UpgradePriceFormula, RepeatedAndInterleavedAsksGiveTheSteppedAnswer) {
  // Many inputs differing in one value each, asked three times over in changing orders, so that
  // remembered answers are met, replaced and met again: each must be the stepped one, bit for bit.
  struct Ask {
    int32_t level, percent;
    float base;
    int32_t room;
  };
  // Three rooms, two percentages, four bases and ten levels make 240 asks. Neighbours mostly
  // differ in the level alone, going up by one, by many, or back down to -2 when the next base
  // begins.
  std::vector<Ask> asks;
  for (int32_t room : {1, 4, 8})
    for (int32_t percent : {16, 20})
      for (float base : {100.0f, 100.5f, 4.0f, 2500.0f})
        for (int32_t level : {-2, 0, 1, 2, 3, 40, 41, 87, 88, 330}) asks.push_back({level, percent, base, room});
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t k = 0; k < asks.size(); ++k) {
      // The stride is 1, 3 and 5 in the three passes, so an ask follows a different neighbour each
      // time; the remainder brings the index back into the list.
      const Ask& a = asks[(k * (pass * 2 + 1)) % asks.size()];
      float factor = 1.0f;
      // Level 0 takes no step, so this ask just fetches the room's factor for the reference.
      NextLevelPrice(0, a.percent, a.base, a.room, factor);  // the room's factor
      const Stepped want = StepByStep(a.level, a.percent, a.base, factor);
      float kept = 1.0f, increment = -1, sum = -1;
      const float price = NextLevelPrice(a.level, a.percent, a.base, a.room, kept, &increment, &sum);
      const std::string what = "level " + std::to_string(a.level) + " percent " +
                               std::to_string(a.percent) + " base " + std::to_string(a.base) +
                               " room " + std::to_string(a.room) + " pass " + std::to_string(pass);
      EXPECT_EQ(price, want.price) << what;
      EXPECT_EQ(increment, want.increment) << what;  // untouched (-1) when no step is taken
      EXPECT_EQ(sum, want.sum) << what;
      EXPECT_EQ(kept, factor) << what;
    }
  }
}

TEST(MaximumLevels, FollowTheRoomTable) {
  struct Case {
    int32_t room;
    // Indexed by track in the tab's order: smartphone, internet, Intrattenimento, VoiceOver,
    // Sfide, Ballo, Videogiochi, Fitness, Cucina. A 0 means that the room does not open the
    // category.
    std::array<int32_t, kTrackCount> max;
  };
  const Case cases[] = {
      {1, {35, 29, 29, 0, 0, 0, 0, 0, 0}},
      {2, {65, 59, 59, 29, 0, 0, 0, 0, 0}},
      {3, {180, 200, 180, 59, 29, 0, 0, 0, 0}},  // internet 200, not smartphone's 180
      {4, {255, 255, 255, 180, 79, 79, 0, 0, 0}},
      {5, {305, 305, 305, 255, 180, 180, 180, 0, 0}},
      {6, {330, 330, 330, 305, 255, 255, 255, 0, 0}},
      {7, {330, 330, 330, 330, 305, 305, 305, 305, 0}},
      {8, {330, 330, 330, 330, 330, 330, 330, 330, 330}},
  };
  for (const Case& c : cases)
    for (int t = 0; t < kTrackCount; ++t)
      EXPECT_EQ(MaxLevelFor(c.room, t), c.max[static_cast<size_t>(t)])
          << "room " << c.room << " track " << t;
  // A room outside 1 to 8 answers -1, which keeps it apart from the 0 of a locked category.
  EXPECT_EQ(MaxLevelFor(0, 0), -1);
  EXPECT_EQ(MaxLevelFor(9, 0), -1);
  // Tracks 3 to 8 in order. These agree with the table above, where a track's first room is the
  // first row with a value above 0: VoiceOver has 29 in room 2, Fitness 305 in room 7.
  const int32_t firstRooms[] = {2, 3, 4, 5, 7, 8};
  for (int l = 0; l < kLockableCount; ++l) EXPECT_EQ(FirstRoomOf(l + 3), firstRooms[l]);
}

TEST(RowRules, DeviceTracksReachTheirMaximumPlusOne) {
  // A level equal to the maximum still sells one more, so 35 of 35 can become 36; there the
  // controls give way to the label.
  const RowVisibility atMax = DeviceRow(35, 35);
  EXPECT_TRUE(atMax.upgrade && atMax.coinIcon && atMax.price);
  EXPECT_FALSE(atMax.maxLabel);
  EXPECT_TRUE(PurchaseAllowed(0, 35, 35));
  const RowVisibility beyond = DeviceRow(36, 35);
  EXPECT_FALSE(beyond.upgrade || beyond.coinIcon || beyond.price);
  EXPECT_TRUE(beyond.maxLabel);
  EXPECT_FALSE(PurchaseAllowed(0, 36, 35));
  EXPECT_FALSE(beyond.marker);
}

TEST(RowRules, LockableTracksStopAtTheirMaximum) {
  struct Case {
    int32_t level, max;
    // controls stands for the upgrade button, the coin icon and the price, which show and hide
    // together. Exactly one of marker, controls and label is true in each case below.
    bool marker, controls, label, purchase;
  };
  const Case cases[] = {
      {0, 29, true, false, false, true},    // the first level unlocks the category
      {0, 0, true, false, false, false},    // locked by the room: nothing can be bought
      {5, 29, false, true, false, true},    //
      {28, 29, false, true, false, true},   //
      {29, 29, false, false, true, false},  // the label at the maximum
      {40, 29, false, false, true, false},
  };
  for (const Case& c : cases) {
    const RowVisibility v = LockableRow(c.level, c.max);
    EXPECT_EQ(v.marker, c.marker) << c.level << "/" << c.max;
    EXPECT_EQ(v.upgrade, c.controls) << c.level << "/" << c.max;
    EXPECT_EQ(v.coinIcon, c.controls) << c.level << "/" << c.max;
    EXPECT_EQ(v.price, c.controls) << c.level << "/" << c.max;
    EXPECT_EQ(v.maxLabel, c.label) << c.level << "/" << c.max;
    // The first argument is the track and picks the rule: 3 is the first lockable track, while the
    // 0 used above is a device track.
    EXPECT_EQ(PurchaseAllowed(3, c.level, c.max), c.purchase) << c.level << "/" << c.max;
  }
}

class UpgradeTabTest : public EconomyTest {
 protected:
  UpgradeCostScript& cost() { return *tab_.cost; }
  // Asks for the state in the hierarchy, so an object inside a hidden parent counts as not shown
  // even if its own flag is on.
  bool Active(const std::string& name) { return TabObject(name).activeInHierarchy(); }
};

TEST_F(UpgradeTabTest, LevelZeroShowsTheBasePriceAndTheRowsTheirState) {
  Boot(Record(2, 1000));
  Open(tab_.panel);
  EXPECT_EQ(cost().maxLevel[0], 65);
  EXPECT_EQ(cost().prezzo[3], 100);  // VoiceOver at level 0: its base price
  EXPECT_EQ(TabObject("VoiceOverSbloccaPrezzoText").GetComponent<Text>()->text, "100");
  EXPECT_TRUE(Active("VoiceOverSbloccaGaObj"));
  EXPECT_TRUE(Active("VoiceOverSbloccaBTN"));
  EXPECT_FALSE(Active("VoiceOverBloccataGaObj"));
  EXPECT_FALSE(Active("VoiceOverUpgradeGaObj"));
  EXPECT_FALSE(Active("VoiceOverMaxLevelGaObj"));
  // Sfida opens in room 3: here it is shown locked by the room, with nothing that charges.
  EXPECT_TRUE(Active("SfideSbloccaGaObj"));
  EXPECT_FALSE(Active("SfideSbloccaBTN"));
  EXPECT_TRUE(Active("SfideBloccataGaObj"));
  EXPECT_TRUE(Active("SmartphoneUpgradeGaObj"));
  EXPECT_TRUE(Active("SmartphonePriceGaObj"));
  EXPECT_TRUE(Active("SmartphoneCoinIcon"));
  EXPECT_FALSE(Active("SmartphoneMaxLevelGaObj"));
  EXPECT_EQ(TabObject("SmartphoneLevelText").GetComponent<Text>()->text, "1");
}

TEST_F(UpgradeTabTest, CoinsEqualToThePriceAreEnoughAndOneFewerOpensTheOffer) {
  Boot(Record(1, 0));
  Open(tab_.panel);
  // Read from the script, so the test does not depend on the amounts in the price list.
  const int32_t price = cost().prezzo[0];
  ASSERT_GT(price, 0);
  tempVar_->coinsTemp = price - 1;
  cost().UpgradeSmartphone();
  EXPECT_TRUE(coins_.panel->activeSelf());
  EXPECT_EQ(tempVar_->coinsTemp, price - 1);
  EXPECT_EQ(tempVar_->smartphoneLevelTemp, 1);
  // The first attempt opened the offer; it has to be closed again so that the check after the
  // second attempt means something.
  coins_.panel->SetActive(false);
  tempVar_->coinsTemp = price;
  cost().UpgradeSmartphone();
  EXPECT_EQ(tempVar_->coinsTemp, 0);
  EXPECT_EQ(tempVar_->smartphoneLevelTemp, 2);
  EXPECT_FALSE(coins_.panel->activeSelf());
  EXPECT_GT(cost().prezzo[0], price);  // the next level's price and level show at once
  EXPECT_EQ(TabObject("SmartphoneLevelText").GetComponent<Text>()->text, "2");
  EXPECT_TRUE(Logged("prezzo smartphone upgrade: " + std::to_string(cost().prezzo[0])));
  // The save written by the purchase holds the record as last copied; the next frame's copy
  // and the next save point carry the purchase.
  EXPECT_EQ(ReadSave().smartphoneLevel, 1);
  Frames(1);
  save_->SaveToJson();
  EXPECT_EQ(ReadSave().smartphoneLevel, 2);
  EXPECT_EQ(ReadSave().coins, 0);
}

TEST_F(UpgradeTabTest, EachRowsUpgradeControlBuysOneLevelOfItsOwnTrackOnly) {
  // Room 8 opens all nine tracks, and level 1 on the lockable ones brings out their upgrade
  // control in place of the unlock marker.
  PlayerDataClass r = Record(8, 2'000'000'000);
  r.voiceOver = r.challengeLevel = r.danceLevel = r.gamingLevel = r.fitnessLevel =
      r.kitchenLevel = 1;
  Boot(r);
  Open(tab_.panel);
  const char* const rows[kTrackCount] = {"Smartphone", "Internet", "Intrattenimento",
                                         "VoiceOver",  "Sfide",    "Ballo",
                                         "Videogiochi", "Fitness", "Cucina"};
  for (int t = 0; t < kTrackCount; ++t) {
    // Levels, coins and price are noted before the click, since the purchase changes them.
    // Comparing the whole set of levels exposes a button wired to another row's track.
    std::array<int32_t, kTrackCount> before{};
    for (int k = 0; k < kTrackCount; ++k) before[static_cast<size_t>(k)] = TrackLevel(*tempVar_, k);
    const int32_t coins = tempVar_->coinsTemp;
    const int32_t price = cost().prezzo[static_cast<size_t>(t)];
    TabObject(std::string(rows[t]) + "UpgradeGaObj").GetComponent<Button>()->Click();
    for (int k = 0; k < kTrackCount; ++k)
      EXPECT_EQ(TrackLevel(*tempVar_, k), before[static_cast<size_t>(k)] + (k == t ? 1 : 0))
          << rows[t] << "'s control, track " << k;
    EXPECT_EQ(tempVar_->coinsTemp, coins - price) << rows[t];
  }
}

TEST_F(UpgradeTabTest, DeviceTrackBuysOneLevelPastItsMaximumThenShowsTheLabel) {
  PlayerDataClass r = Record(1, 2'000'000'000);
  r.smartphoneLevel = 35;
  Boot(r);
  Open(tab_.panel);
  EXPECT_TRUE(Active("SmartphoneUpgradeGaObj"));
  cost().UpgradeSmartphone();
  EXPECT_EQ(tempVar_->smartphoneLevelTemp, 36);
  EXPECT_FALSE(Active("SmartphoneUpgradeGaObj"));
  EXPECT_FALSE(Active("SmartphonePriceGaObj"));
  EXPECT_FALSE(Active("SmartphoneCoinIcon"));
  EXPECT_TRUE(Active("SmartphoneMaxLevelGaObj"));
  // There are coins enough for more, so an unchanged balance shows that the level is what stops
  // the purchase.
  const int32_t coins = tempVar_->coinsTemp;
  cost().UpgradeSmartphone();
  EXPECT_EQ(tempVar_->smartphoneLevelTemp, 36);
  EXPECT_EQ(tempVar_->coinsTemp, coins);
}

TEST_F(UpgradeTabTest, LockableTrackStopsAtItsMaximum) {
  PlayerDataClass r = Record(2, 2'000'000'000);
  // One below the room 2 maximum of 29: a single purchase reaches the end, with no extra level as
  // on a device track.
  r.voiceOver = 28;
  Boot(r);
  Open(tab_.panel);
  cost().UpgradeVoiceOver();
  EXPECT_EQ(tempVar_->voiceOverLevelTemp, 29);
  EXPECT_TRUE(Active("VoiceOverMaxLevelGaObj"));
  EXPECT_FALSE(Active("VoiceOverUpgradeGaObj"));
  EXPECT_FALSE(Active("VoiceOverSbloccaGaObj"));
  const int32_t coins = tempVar_->coinsTemp;
  cost().UpgradeVoiceOver();
  EXPECT_EQ(tempVar_->voiceOverLevelTemp, 29);
  EXPECT_EQ(tempVar_->coinsTemp, coins);
}

// Fitness before room 7, Cucina before room 8, VoiceOver in room 1: the purchase takes nothing.
TEST_F(UpgradeTabTest, CategoryLockedByItsRoomIsNeverCharged) {
  for (auto [room, track] : {std::pair{1, 3}, std::pair{6, 7}, std::pair{7, 8}}) {
    if (runtime_) {
      runtime_->Quit();
      runtime_.reset();
    }
    Boot(Record(room, 2'000'000'000));
    Open(tab_.panel);
    // Calls the script directly instead of clicking, because a hidden button alone would not
    // protect the coins: the purchase itself has to refuse.
    cost().Upgrade(track);
    EXPECT_EQ(TrackLevel(*tempVar_, track), 0) << "room " << room;
    EXPECT_EQ(tempVar_->coinsTemp, 2'000'000'000) << "room " << room;
    // The refusal has nothing to do with the balance, so the offer of extra coins must stay
    // closed.
    EXPECT_FALSE(coins_.panel->activeSelf());
  }
}

TEST_F(UpgradeTabTest, UnlockMarkerBuysTheFirstLevel) {
  // 100 is the price of VoiceOver at level 0, so the first level takes the whole balance.
  Boot(Record(2, 100));
  Open(tab_.panel);
  TabObject("VoiceOverSbloccaBTN").GetComponent<Button>()->Click();
  EXPECT_EQ(tempVar_->voiceOverLevelTemp, 1);
  EXPECT_EQ(tempVar_->coinsTemp, 0);
  EXPECT_FALSE(Active("VoiceOverSbloccaGaObj"));
  EXPECT_TRUE(Active("VoiceOverUpgradeGaObj"));
}

TEST_F(UpgradeTabTest, MissingOrEmptyPriceListRefusesEveryPurchase) {
  // A negative base (a damaged asset) would make purchases pay the player: refused whole.
  for (const char* asset : {R"({"pricesBase": []})", "", "not json",
                            R"({"pricesBase": [{"smartphone": -100, "internet": 7}]})",
                            R"({"pricesBase": [{"smartphone": 100, "cucina": -2147483648}]})"}) {
    if (runtime_) {
      runtime_->Quit();
      runtime_.reset();
    }
    mark_ = Fakes::LogMark();
    Boot(Record(2, 1'000'000), [asset](scenes::UpgradeTabParts& tab, scenes::RoomUnlockParts&) {
      tab.cost->upgradePricesJson = asset;
    });
    Open(tab_.panel);
    EXPECT_TRUE(Logged("prezzi base degli upgrade")) << asset;
    // One bad entry spoils the list: with smartphone at -100, the usable 7 for internet is not
    // sold either.
    for (int t = 0; t < kTrackCount; ++t) cost().Upgrade(t);
    EXPECT_EQ(tempVar_->coinsTemp, 1'000'000) << asset;
    EXPECT_EQ(tempVar_->smartphoneLevelTemp, 1) << asset;
    EXPECT_EQ(tempVar_->voiceOverLevelTemp, 0) << asset;
    // A device row without prices shows the maximum label and hides its controls, though level 1
    // is far below the maximum.
    EXPECT_TRUE(Active("SmartphoneMaxLevelGaObj")) << asset;
    EXPECT_FALSE(Active("SmartphoneUpgradeGaObj")) << asset;
    EXPECT_FALSE(Active("VoiceOverSbloccaGaObj")) << asset;
    // The levels are shown as they are, prices or not.
    for (const auto& [row, level] :
         {std::pair{"SmartphoneLevelText", "1"}, std::pair{"InternetLevelText", "1"},
          std::pair{"IntrattenimentoLevelText", "1"}, std::pair{"VoiceOverLevelText", "0"}})
      EXPECT_EQ(TabObject(row).GetComponent<Text>()->text, level) << asset << " " << row;
  }
}

TEST_F(UpgradeTabTest, OnlyTheFirstElementOfThePriceListIsRead) {
  Boot(Record(1, 0), [](scenes::UpgradeTabParts& tab, scenes::RoomUnlockParts&) {
    tab.cost->upgradePricesJson =
        R"({"pricesBase": [{"smartphone": 100, "internet": 7}, {"smartphone": 5}]})";
  });
  Open(tab_.panel);
  // One step from the first element: 100 + 20 = 120. The second element's 5 would have given 6.
  EXPECT_EQ(cost().prezzo[0], 120);  // level 1, room 1
  EXPECT_EQ(cost().prezzo[1], 8);
  EXPECT_EQ(cost().prezzo[2], 0);  // a missing base reads as 0
}

}  // namespace
}  // namespace vz::test
