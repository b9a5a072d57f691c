// The simulated players' decisions on a small made-up economy, and the shipped economy as the
// simulator reads it.
#include "sim/planner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace vz::sim {
namespace {

using Kind = Planner::Choice::Kind;

// Room 1 records one category (60 coins in 20 s); room 2 adds a slower one that pays more a
// vlip (260 coins in 60 s) next to a quicker first one (200 coins in 40 s).
GameData SmallEconomy() {
  GameData d;
  d.basePrice = {10, 40, 30, 100, 300, 1000, 3000, 10000, 30000};
  d.roomPrice = {0, 0, 3300, 32000, 200000, 400000, 1000000, 2500000, 6000000};
  d.meanCoins[0][0] = 60;
  d.timerBase[0][0] = 20;
  d.meanCoins[1][0] = 200;
  d.timerBase[1][0] = 40;
  d.meanCoins[1][1] = 260;
  d.timerBase[1][1] = 60;
  return d;
}

PlayerView Fresh(int room, int64_t coins) {
  PlayerView v;
  v.room = room;
  v.coins = coins;
  v.levels = {1, 1, 1, 0, 0, 0, 0, 0, 0};
  return v;
}

TEST(Planner, BuysTheNextRoomTheMomentItIsAffordable) {
  const GameData d = SmallEconomy();
  for (Policy p : {Policy::Greedy, Policy::Saver, Policy::Casual}) {
    const Planner planner(d, p, true);
    const Planner::Choice c = planner.Next(Fresh(1, 3300), 3600);
    EXPECT_EQ(c.kind, Kind::Room) << PolicyName(p);
    EXPECT_EQ(c.index, 2);
    EXPECT_EQ(c.price, 3300);
    EXPECT_NE(planner.Next(Fresh(1, 3299), 3600).kind, Kind::Room) << PolicyName(p);
  }
  // The top room has no next one: coins go to upgrades.
  const Planner greedy(d, Policy::Greedy, false);
  PlayerView top = Fresh(8, 100000000);
  EXPECT_NE(greedy.Next(top, 3600).kind, Kind::Room);
}

TEST(Planner, GreedyTakesTheCheapestUpgradeThatRepaysBeforeTheRoom) {
  const GameData d = SmallEconomy();
  const Planner greedy(d, Policy::Greedy, false);
  // Far from room 2: the smartphone (12 coins, repaid in about two minutes of passive income)
  // is the cheapest useful level; a faster connection would take about an hour to repay.
  PlayerView v = Fresh(1, 100);
  Planner::Choice c = greedy.Next(v, 3600);
  ASSERT_EQ(c.kind, Kind::Track);
  EXPECT_EQ(c.index, 0);
  EXPECT_EQ(c.price, greedy.Price(v, 0));
  EXPECT_GT(greedy.Payback(v, 1), 3300.0 / greedy.IncomeRate(v));
  // Once the smartphone's level costs more than Intrattenimento's, the cheaper of the two
  // useful ones is taken, not the one that repays a little sooner.
  v.levels[0] = 12;
  ASSERT_LT(greedy.Payback(v, 0), 3200.0 / greedy.IncomeRate(v));
  ASSERT_GT(greedy.Price(v, 0), greedy.Price(v, 2));
  c = greedy.Next(v, 3600);
  ASSERT_EQ(c.kind, Kind::Track);
  EXPECT_EQ(c.index, 2);
  // A few coins short of the room: nothing repays that soon and no level is small change next
  // to the 3,290 coins (the cheapest costs 312), so it saves.
  PlayerView climbed = Fresh(1, 3290);
  climbed.levels = {20, 20, 20, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(greedy.Next(climbed, 3600).kind, Kind::None);
  // Never a price it cannot pay, nor a category its room keeps locked.
  EXPECT_EQ(greedy.Next(Fresh(1, 5), 3600).kind, Kind::None);
  EXPECT_EQ(greedy.Price(Fresh(1, 0), 3), -1);
  EXPECT_EQ(greedy.Price(Fresh(2, 0), 3), 100);
}

TEST(Planner, BuysSmallChangeNextToTheBalanceWhenItRaisesTheIncome) {
  const GameData d = SmallEconomy();
  // Ten coins short of the next room, so nothing repays in time: only a level that costs at
  // most a twentieth of the coins in hand and raises the income at once is bought.
  PlayerView room1 = Fresh(1, 3290);
  PlayerView room2 = Fresh(2, 31990);
  room2.levels = {30, 30, 30, 1, 0, 0, 0, 0, 0};  // Intrattenimento stays the best
  PlayerView room2Locked = room2;
  room2Locked.levels[3] = 0;
  struct Case {
    const char* what;
    PlayerView view;
    Kind kind;
    int track;
  } cases[] = {
      // The smartphone's 12 coins against 3,290: bought, the cheapest of the small ones.
      {"fresh room 1", room1, Kind::Track, 0},
      // VoiceOver's next level (about 117 coins) is small but adds nothing while the quicker
      // Intrattenimento pays better; the others cost more than 1,599 (5 % of 31,990).
      {"room 2, VoiceOver unlocked", room2, Kind::None, 0},
      // Nor is an unlock bought on the side when recording it would not pay better at once.
      {"room 2, VoiceOver locked", room2Locked, Kind::None, 0},
  };
  for (Policy p : {Policy::Greedy, Policy::Saver, Policy::Casual}) {
    const Planner planner(d, p, false);
    for (const Case& c : cases) {
      const Planner::Choice got = planner.Next(c.view, 3600);
      EXPECT_EQ(got.kind, c.kind) << PolicyName(p) << ": " << c.what;
      if (c.kind == Kind::Track && got.kind == Kind::Track) {
        EXPECT_EQ(got.index, c.track) << PolicyName(p) << ": " << c.what;
        EXPECT_LE(static_cast<double>(got.price), 0.05 * static_cast<double>(c.view.coins));
      }
    }
  }
  // The edge: the smartphone's next level at exactly a twentieth of the coins is bought, one
  // coin fewer in hand and it is not (room 3 set just above, so nothing repays in time).
  GameData near = d;
  PlayerView edge = room2;
  edge.levels[0] = 5;
  const Planner greedy(near, Policy::Greedy, false);
  const int64_t price = greedy.Price(edge, 0);
  ASSERT_GT(price, 0);
  edge.coins = price * 20;
  near.roomPrice[3] = edge.coins + 30;
  Planner::Choice c = greedy.Next(edge, 3600);
  EXPECT_EQ(c.kind, Kind::Track);
  EXPECT_EQ(c.index, 0);
  edge.coins -= 1;
  EXPECT_EQ(greedy.Next(edge, 3600).kind, Kind::None);
}

TEST(Planner, SaverBuysOnlyWhatGreedyWouldAndLessOfIt) {
  const GameData d = SmallEconomy();
  const Planner greedy(d, Policy::Greedy, false), saver(d, Policy::Saver, false);
  int greedyOnly = 0;
  for (int32_t phone = 1; phone <= 30; ++phone)
    for (int64_t coins = 0; coins < 3300; coins += 50) {
      PlayerView v = Fresh(1, coins);
      v.levels[0] = phone;
      const Planner::Choice g = greedy.Next(v, 3600), s = saver.Next(v, 3600);
      if (s.kind != Kind::None) {
        EXPECT_NE(g.kind, Kind::None) << phone << " " << coins;
      }
      if (g.kind != Kind::None && s.kind == Kind::None) ++greedyOnly;
    }
  EXPECT_GT(greedyOnly, 20);
}

TEST(Planner, RecordsTheBestRateAndLeavesTheBiggestVlipRunning) {
  const GameData d = SmallEconomy();
  const Planner p(d, Policy::Casual, false);
  PlayerView v = Fresh(2, 0);
  EXPECT_EQ(p.BestCategory(v), 0);  // only the first is unlocked
  v.levels[3] = 1;
  EXPECT_GT(p.VlipRate(v, 0), p.VlipRate(v, 1));
  EXPECT_EQ(p.BestCategory(v), 0);        // 200 in 40 s beats 260 in 60 s
  EXPECT_EQ(p.BestCategory(v, true), 1);  // away, the bigger vlip is the better one
  EXPECT_EQ(p.BestCategory(Fresh(1, 0), true), 0);
  // The connection shortens every recording by 1 % of its base a level.
  PlayerView fast = v;
  fast.levels[1] = 51;
  EXPECT_NEAR(p.VlipSeconds(v, 1) - p.VlipSeconds(fast, 1), 30.0, 1e-3);
  // A locked category records nothing.
  EXPECT_EQ(p.VlipRate(Fresh(1, 0), 1), 0);
  PlayerView none = Fresh(1, 0);
  none.levels[2] = 0;
  EXPECT_EQ(p.BestCategory(none), -1);
}

TEST(Planner, DoublesAResultWhenTheAdvertisementPaysBetterThanRecording) {
  const GameData d = SmallEconomy();
  const Planner greedy(d, Policy::Greedy, true), noAds(d, Policy::Greedy, false),
      casual(d, Policy::Casual, true);
  // Room 1's 60 coins are not worth half a minute; room 2's 260 are.
  EXPECT_FALSE(greedy.WatchDoubling(Fresh(1, 0), 60));
  PlayerView v = Fresh(2, 0);
  v.levels[3] = 1;
  EXPECT_TRUE(greedy.WatchDoubling(v, 260));
  EXPECT_FALSE(noAds.WatchDoubling(v, 260));
  EXPECT_TRUE(casual.WatchDoubling(Fresh(1, 0), 60));
  // Watching is part of the rate a player who watches counts on.
  EXPECT_GT(greedy.VlipRate(v, 1), noAds.VlipRate(v, 1));
}

// One planner asked again and again (its paybacks kept for the levels last asked) answers as a
// new planner does for each question: views that differ in the room, in one level at a time or
// only in the coins, asked in changing orders, and the purchases they lead to.
TEST(Planner, RepeatedQuestionsGetTheAnswersOfAFreshPlanner) {
  const GameData d = SmallEconomy();
  std::vector<PlayerView> views;
  for (int room : {1, 2})
    for (int64_t coins : {int64_t{50}, int64_t{5000}}) {
      PlayerView v = Fresh(room, coins);
      views.push_back(v);
      for (size_t t = 0; t < v.levels.size(); ++t) {
        PlayerView w = v;
        w.levels[t] += 2;
        views.push_back(w);
      }
    }
  for (Policy policy : {Policy::Greedy, Policy::Saver, Policy::Casual}) {
    const Planner kept(d, policy, true);
    for (int pass = 0; pass < 3; ++pass)
      for (size_t k = 0; k < views.size(); ++k) {
        // Forward, backward, then every view twice in a row.
        const PlayerView& v = views[pass == 1 ? views.size() - 1 - k : pass == 2 ? k / 2 : k];
        for (int t = -1; t <= kTrackCount; ++t) {
          const Planner fresh(d, policy, true);
          EXPECT_EQ(kept.Payback(v, t), fresh.Payback(v, t))
              << "room " << v.room << ", view " << k << ", track " << t;
        }
        const Planner fresh(d, policy, true);
        const Planner::Choice a = kept.Next(v, 3600), b = fresh.Next(v, 3600);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.index, b.index);
        EXPECT_EQ(a.price, b.price);
      }
  }
}

TEST(GameDataLoad, ReadsTheShippedEconomyAndNamesAnAssetItCannotRead) {
  const std::filesystem::path tmp = test_support::MakeTempDir("veravoz-planner");
  const std::filesystem::path shipped = tmp / "shipped";
  std::filesystem::copy(VERAVOZ_SOURCE_DIR "/data", shipped,
                        std::filesystem::copy_options::recursive);
  PlatformConfig config;
  config.fake = true;
  config.dataDir = (tmp / "data").string();
  config.shippedDataDir = shipped.string();
  Platform::Install(config);
  GameData d;
  std::string error;
  ASSERT_TRUE(d.Load(&error)) << error;
  EXPECT_EQ(d.basePrice[0], 10);
  for (int room = 2; room <= kRoomCount; ++room)
    EXPECT_GT(d.roomPrice[room], d.roomPrice[room - 1]);
  for (int room = 1; room <= kRoomCount; ++room) {
    EXPECT_GT(d.meanCoins[room - 1][0], 0) << room;
    EXPECT_GT(d.timerBase[room - 1][0], 0) << room;
  }
  std::ofstream(shipped / "room_prices.json") << "{\"roomPrices\": [";
  GameData broken;
  EXPECT_FALSE(broken.Load(&error));
  EXPECT_NE(error.find("room_prices.json"), std::string::npos) << error;
  std::filesystem::remove(shipped / "timer_base_room5.json");
  std::ofstream(shipped / "room_prices.json") << "{\"roomPrices\": [{\"room2\": 5}]}";
  EXPECT_FALSE(broken.Load(&error));
  EXPECT_NE(error.find("timer_base_room5.json"), std::string::npos) << error;
  Platform::Shutdown();
  std::filesystem::remove_all(tmp);
}

}  // namespace
}  // namespace vz::sim
