// Rewards felt and a goal in sight: the next goal chosen from the prices, the goal card's bar in
// booted rooms, the top bar counting to a new balance, the missing coins, and the "Sounds"
// switch with its at-once effect on every press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/ui.h"
#include "flow_fixture.h"
#include "game/economy/upgrade_prices.h"
#include "game/flow/amount_format.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"
#include "platform/internal.h"
#include "platform/json.h"
#include "platform/localization.h"
#include "scenes/feedback_fx.h"
#include "scenes/goal_panel.h"
#include "scenes/ui_kit.h"

namespace vz {
namespace {

using vz::NextGoal;
using Kind = NextGoal::Kind;

// ------------------------------------------------------------------ the goal, from prices

struct GoalCase {
  const char* what;
  int room;
  std::vector<std::pair<int, int32_t>> levels;  // track, level (the rest at their start)
  Kind kind;
  int roomOrTrack;  // the room for Room, the track for Category and Tier
  int64_t price;    // -1: the next-level price sum, checked against the charged prices
};

TempVar_FromJsonClass& State(GameObject& holder, int room,
                             const std::vector<std::pair<int, int32_t>>& levels) {
  auto& s = holder.AddComponent<TempVar_FromJsonClass>();
  s.roomLevelTemp = room;
  for (int t = 0; t < kTrackCount; ++t) TrackLevel(s, t) = t < 3 ? 1 : 0;
  for (auto [track, level] : levels) TrackLevel(s, track) = level;
  return s;
}

class NextGoalTest : public test::FlowTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(NextGoalTest, IsTheCheapestOfWhatComesNext) {
  const GoalCase& c = GetParam();
  RoomPrices rooms{.room2 = 1000,
                   .room3 = 5000,
                   .room4 = 20000,
                   .room5 = 60000,
                   .room6 = 150000,
                   .room7 = 400000,
                   .room8 = 900000};
  PriceBase base{.smartphone = 10,
                 .internet = 40,
                 .intrattenimento = 30,
                 .voiceOver = 300,
                 .sfide = 25000,
                 .ballo = 1500,
                 .videogiochi = 3000,
                 .fitness = 10000,
                 .cucina = 30000};
  TempVar_FromJsonClass* state = nullptr;
  Boot([&] { state = &State(GameObject::Create("S"), c.room, c.levels); });
  const NextGoal g = ComputeNextGoal(*state, rooms, base);
  EXPECT_EQ(g.kind, c.kind) << c.what;
  if (c.kind == Kind::Room) {
    EXPECT_EQ(g.room, c.roomOrTrack) << c.what;
  }
  if (c.kind == Kind::Category || c.kind == Kind::Tier) {
    EXPECT_EQ(g.track, c.roomOrTrack) << c.what;
  }
  if (c.price >= 0) {
    EXPECT_EQ(g.price, c.price) << c.what;
  } else {
    // Every level up to the next model, at the price the tab charges for it.
    const int32_t from = TrackLevel(*state, g.track);
    int64_t sum = 0;
    for (int32_t l = from; l < g.level; ++l) {
      float roomPercent = 1;
      sum += static_cast<int64_t>(NextLevelPrice(l, kGrowthPercent[static_cast<size_t>(g.track)],
                                                 static_cast<float>(base.ForTrack(g.track)), c.room,
                                                 roomPercent));
    }
    EXPECT_EQ(g.price, sum) << c.what;
    EXPECT_EQ(g.level % 10, 0) << c.what;
    EXPECT_GT(g.level, from) << c.what;
  }
}

// The tracks at their top models in room 8 (internet's top is level 50, the others' 70).
const std::vector<std::pair<int, int32_t>> kTop = {{0, 75}, {1, 55}, {2, 80}, {3, 80}, {4, 80},
                                                   {5, 75}, {6, 75}, {7, 75}, {8, 75}};
std::vector<std::pair<int, int32_t>> TopBut(int track, int32_t level) {
  std::vector<std::pair<int, int32_t>> v = kTop;
  v.push_back({track, level});
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextGoalTest,
    ::testing::Values(
        GoalCase{"room 1 opens no category: the next room", 1, {}, Kind::Room, 2, 1000},
        GoalCase{"voice over (300) is cheaper than room 3", 2, {}, Kind::Category, 3, 300},
        GoalCase{"voice over bought: room 3 again", 2, {{3, 1}}, Kind::Room, 3, 5000},
        GoalCase{"of two unlocks the cheaper, dance", 4, {{3, 4}}, Kind::Category, 5, 1500},
        GoalCase{"challenges (25000) cost more than room 4", 3, {{3, 4}}, Kind::Room, 4, 20000},
        GoalCase{"top room: the next smartphone model", 8, TopBut(0, 15), Kind::Tier, 0, -1},
        GoalCase{"top room: a locked category first", 8, TopBut(8, 0), Kind::Category, 8, 30000},
        GoalCase{"top room, everything at its top", 8, kTop, Kind::None, 0, 0}));

TEST(GoalProgress, IsCoinsOverPriceWithinZeroAndOne) {
  const struct {
    int32_t coins;
    int64_t price;
    float want;
  } cases[] = {{0, 100, 0},   {50, 100, 0.5f}, {100, 100, 1},
               {250, 100, 1}, {-20, 100, 0},   {7, 0, 1}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(GoalProgress(c.coins, c.price), c.want) << c.coins << "/" << c.price;
}

// ------------------------------------------------------------------ booted rooms

class FeedbackRoomTest : public test::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The shipped phrases, so the texts read as the player sees them.
    platform_detail::LoadPhrases(VERAVOZ_SOURCE_DIR "/data", "it");
  }
  TempVar_FromJsonClass& Mirror() {
    return *GameObject::Find("TempVar")->GetComponent<TempVar_FromJsonClass>();
  }
  Text& TextAt(const char* path) { return *GameObject::Find(path)->GetComponent<Text>(); }
  void Enter(PlayerDataClass r) {
    WriteSave(r);
    PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
    BootScene("Room" + std::to_string(r.roomLevel));
    Frames(2);
  }
  static RoomPrices ShippedRoomPrices() {
    RoomPricesList list;
    EXPECT_TRUE(ParseRoomPrices(LoadRoomPricesAsset(), list, nullptr));
    return list.roomPrices.empty() ? RoomPrices{} : list.roomPrices.front();
  }
};

TEST_F(FeedbackRoomTest, TheGoalBarFollowsTheCoinsTowardTheShippedPrice) {
  struct Case {
    int room;
    int32_t coins;
  };
  for (const Case c : {Case{1, 1000}, Case{1, 0}}) {
    PlayerDataClass r;
    r.roomLevel = c.room;
    r.coins = c.coins;
    Enter(r);
    auto* card = GameObject::Find("NextGoalCard")->GetComponent<NextGoalCard>();
    ASSERT_NE(card, nullptr);
    const int64_t price = ShippedRoomPrices().ForRoom(c.room + 1);
    ASSERT_GT(price, 0);
    EXPECT_EQ(card->goal().kind, Kind::Room);
    EXPECT_EQ(card->goal().price, price);
    auto* bar = GameObject::Find("GoalBar")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(bar->value(), static_cast<float>(c.coins) / static_cast<float>(price));
    EXPECT_EQ(TextAt("GoalTitle").text, "Obiettivo: Stanza " + std::to_string(c.room + 1));
    // More coins move the bar on the next frame; enough fill it.
    Mirror().coinsTemp = static_cast<int32_t>(price / 2);
    Frames(1);
    EXPECT_NEAR(bar->value(), 0.5f, 0.001f);
    Mirror().coinsTemp = static_cast<int32_t>(price * 3);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->value(), 1);
  }
}

TEST_F(FeedbackRoomTest, TheGoalInRoomEightIsTheNextModel) {
  PlayerDataClass r;
  r.roomLevel = 8;
  r.coins = 0;
  r.smartphoneLevel = 75;
  r.internetLevel = 55;
  r.entertainmentLevel = 80;
  r.voiceOver = 80;
  r.challengeLevel = 80;
  r.danceLevel = 12;  // tier 1: the next model at level 20
  r.gamingLevel = 75;
  r.fitnessLevel = 75;
  r.kitchenLevel = 75;
  Enter(r);
  auto* card = GameObject::Find("NextGoalCard")->GetComponent<NextGoalCard>();
  EXPECT_EQ(card->goal().kind, Kind::Tier);
  EXPECT_EQ(card->goal().track, 5);
  EXPECT_EQ(card->goal().level, 20);
  EXPECT_EQ(TextAt("GoalTitle").text, "Obiettivo: Ballo al livello 20");
  EXPECT_FLOAT_EQ(GameObject::Find("GoalBar")->GetComponent<Slider>()->value(), 0);
}

// A payout counts up in the top bar: the settled text shows the balance at once (what the game
// wrote), the count passes through the numbers between and lands on it, a "+N" pops; a purchase
// counts down with a "-N".
TEST_F(FeedbackRoomTest, TheTopBarCountsToTheNewBalance) {
  PlayerDataClass r;
  r.roomLevel = 1;
  r.coins = 1000;
  Enter(r);
  auto* roll = GameObject::Find("TopBar")->GetComponent<CoinCounterRoll>();
  ASSERT_NE(roll, nullptr);
  EXPECT_FALSE(roll->rolling()) << "entering the room shows the balance, it does not count to it";
  EXPECT_FLOAT_EQ(roll->shownValue(), 1000);
  Text& settled = TextAt("TopBar/CoinsText");
  Text& counting = TextAt("TopBar/CoinsRoll");
  Text& pop = TextAt("CoinsPop");
  struct Step {
    int32_t to;
    const char* pop;
  };
  for (const Step s : {Step{1400, "+400"}, Step{1100, "-300"}}) {
    const float from = roll->shownValue();
    Mirror().coinsTemp = s.to;
    Frames(1);
    EXPECT_EQ(settled.text, std::to_string(s.to));
    EXPECT_EQ(settled.color.a, 0) << "hidden while the count runs";
    EXPECT_TRUE(roll->rolling());
    EXPECT_EQ(pop.text, s.pop);
    std::vector<float> seen;
    for (int i = 0; i < 40 && roll->rolling(); ++i) {
      seen.push_back(std::stof(counting.text));
      Frames(1);
    }
    EXPECT_FALSE(roll->rolling()) << "done in about half a second";
    EXPECT_GE(seen.size(), 25u);
    EXPECT_LE(seen.size(), 34u);
    // Monotonic from the old balance toward the new, some numbers in between.
    int between = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
      EXPECT_TRUE(s.to > from ? seen[i] >= seen[i - 1] : seen[i] <= seen[i - 1]) << i;
      between += seen[i] != seen[i - 1] ? 1 : 0;
    }
    EXPECT_GE(between, 4);
    EXPECT_EQ(settled.color.a, 1) << "the balance shows again";
    EXPECT_FLOAT_EQ(roll->shownValue(), static_cast<float>(s.to));
  }
  EXPECT_EQ(Mirror().coinsTemp, 1100) << "the count moves no coins";
}

// Each frame of a count shows the number it stands at, in the display language's short form:
// through a language change halfway, and over a text written from elsewhere.
TEST_F(FeedbackRoomTest, EachFrameOfTheCountShowsItsOwnNumberInTheLanguageShown) {
  PlayerDataClass r;
  r.roomLevel = 1;
  r.coins = 1000000;
  Enter(r);
  auto* roll = GameObject::Find("TopBar")->GetComponent<CoinCounterRoll>();
  ASSERT_NE(roll, nullptr);
  Text& counting = TextAt("TopBar/CoinsRoll");
  // (A count of one coin shows the same number for many frames: the language changes among them.)
  for (const int32_t to : {2500000, 2500001, 1200, 1350000}) {
    Mirror().coinsTemp = to;
    Frames(1);
    int frame = 0;
    std::set<std::string> shown;
    for (; frame < 40 && roll->rolling(); ++frame) {
      const std::string expected = FormatAmountShort(
          std::round(roll->shownValue()), DecimalSeparatorFor(Localization::Language()));
      EXPECT_EQ(counting.text, expected) << "to " << to << ", frame " << frame;
      shown.insert(counting.text);
      if (frame == 10) Localization::SetLanguage(Localization::Language() == "en" ? "it" : "en");
      if (frame == 14) counting.text = "?";
      Frames(1);
    }
    EXPECT_FALSE(roll->rolling());
    EXPECT_GE(shown.size(), to == 2500001 ? 2u : 4u) << "to " << to;
  }
}

TEST_F(FeedbackRoomTest, TheInsufficientCoinsPanelSaysHowManyAreMissing) {
  PlayerDataClass r;
  r.roomLevel = 2;
  r.coins = 5;
  Enter(r);
  GameObject::Find("UpgradeTabButton")->GetComponent<Button>()->Click();
  Frames(2);
  auto* cost = GameObject::Find("UpgradeTabPanel")->GetComponent<UpgradeCostScript>();
  ASSERT_NE(cost, nullptr);
  const int32_t price = cost->prezzo[1];
  ASSERT_GT(price, 5);
  GameObject::Find("InternetUpgradeGaObj")->GetComponent<Button>()->Click();
  Frames(1);
  ASSERT_TRUE(GameObject::Find("MoneteInsufficientiPanel")->activeSelf());
  EXPECT_EQ(TextAt("MoneteMancantiText").text,
            "Ti mancano " + std::to_string(price - 5) + " monete");
  EXPECT_EQ(Mirror().coinsTemp, 5);
  // The price the row shows is dimmed while it cannot be paid.
  EXPECT_LT(TextAt("InternetPrezzoText").color.a, 1);
}

// The switch flips the "Suoni" preference and the next press is heard or not at once; the
// music's preference is left alone.
TEST_F(FeedbackRoomTest, TheSoundsSwitchActsAtOnce) {
  std::vector<std::string> played;
  AudioSource::SetBackend([&played](AudioSource&, AudioSource::Event e, std::string_view clip) {
    if (e == AudioSource::Event::OneShot) played.emplace_back(clip);
  });
  PlayerDataClass r;
  r.roomLevel = 1;
  Enter(r);
  const auto taps = [&played] {
    return std::count(played.begin(), played.end(), std::string(sfx::kTap));
  };
  Button& settings = *GameObject::Find("SettingsButton")->GetComponent<Button>();
  settings.Click();
  Frames(30);
  EXPECT_EQ(taps(), 1) << "the settings control's press";
  Button& sounds = *GameObject::Find("DisableSoundsButton")->GetComponent<Button>();
  Transform* noticeAt =
      GameObject::Find("SettingsCanvas")->transform().Find("PanelSalvaImpostazioni");
  ASSERT_NE(noticeAt, nullptr);
  GameObject& notice = noticeAt->gameObject();
  // Any control of the kit: its press is the tap.
  Button& probe =
      scenes::ui::MakeButton(GameObject::Find("Canvas")->transform(), "Probe", "x", {0, 0});
  Text& caption = TextAt("DisableSoundsButton/Text");
  EXPECT_EQ(caption.text, "ON");
  struct Flip {
    int32_t pref;
    const char* caption;
    bool heard;
  };
  for (const Flip f : {Flip{1, "OFF", false}, Flip{0, "ON", true}, Flip{1, "OFF", false}}) {
    sounds.Click();
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(pref::Suoni, -1), f.pref);
    EXPECT_EQ(caption.text, f.caption);
    EXPECT_FALSE(notice.activeSelf()) << "no notice, no reload";
    const auto before = taps();
    probe.Click();
    Frames(1);
    EXPECT_EQ(taps() - before, f.heard ? 1 : 0) << f.caption;
  }
  EXPECT_EQ(PlayerPrefs::GetInt(pref::Audio), 0) << "the music stays as it was";
  AudioSource::SetBackend({});
}

}  // namespace
}  // namespace vz
