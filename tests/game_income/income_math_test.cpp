// The arithmetic of passive and offline income: payouts with their carries, offline amounts for
// a number of ten-second units, the time-away measurement and its text.
#include <gtest/gtest.h>

#include <limits>

#include "game/income/offline_earnings.h"
#include "game/income/passive_income.h"
#include "platform/clock.h"

namespace vz {
namespace {

struct PayoutRow {
  int32_t room, smartphone;
  int payouts;
  float coins, likes, followers;     // paid over all payouts
  float likesCarry, followersCarry;  // left after them
};

TEST(PassivePayout, PaysWholeAmountsAndCarriesFractionsBelowOne) {
  const PayoutRow rows[] = {
      // P = 1: likes 0.68, then 1.36 paid as 1; followers 0.4, 0.8, then 1.2 paid as 1.
      {1, 1, 1, 1, 0, 0, 0.68f, 0.4f},
      {1, 1, 2, 2, 1, 0, 0, 0.8f},
      {1, 1, 3, 3, 1, 1, 0.68f, 0},
      {1, 1, 6, 6, 3, 2, 0, 0},
      // P = 20: 20 coins, 13.6 likes paid as 13, 8 followers, nothing carried.
      {4, 5, 1, 20, 13, 8, 0, 0},
      {4, 5, 3, 60, 39, 24, 0, 0},
      // Smartphone level 0: nothing at all.
      {3, 0, 4, 0, 0, 0, 0, 0},
  };
  for (const PayoutRow& row : rows) {
    float carryL = 0, carryF = 0, coins = 0, likes = 0, followers = 0;
    for (int i = 0; i < row.payouts; ++i) {
      const PassivePayout p =
          ComputePassivePayout(PassiveBase(row.room, row.smartphone), carryL, carryF);
      coins += p.coins;
      if (p.likesPaid) likes += p.likes;
      if (p.followersPaid) followers += p.followers;
      carryL = p.likesCarry;
      carryF = p.followersCarry;
      EXPECT_LT(carryL, 1);
      EXPECT_LT(carryF, 1);
    }
    SCOPED_TRACE("room " + std::to_string(row.room) + " smartphone " +
                 std::to_string(row.smartphone) + ", " + std::to_string(row.payouts) + " payouts");
    EXPECT_EQ(coins, row.coins);
    EXPECT_EQ(likes, row.likes);
    EXPECT_EQ(followers, row.followers);
    EXPECT_FLOAT_EQ(carryL, row.likesCarry);
    EXPECT_FLOAT_EQ(carryF, row.followersCarry);
  }
}

TEST(PassivePayout, TheFractionAboveAWholePaymentIsDropped) {
  // 0.68 carried + 1.36 = 2.04: 2 paid, 0.04 dropped rather than carried.
  const PassivePayout p = ComputePassivePayout(2, 0.68f, 0);
  EXPECT_TRUE(p.likesPaid);
  EXPECT_EQ(p.likes, 2);
  EXPECT_EQ(p.likesCarry, 0);
}

TEST(PassivePayout, HostileLevelsNeitherOverflowNorWrapTheCoins) {
  EXPECT_EQ(PassiveBase(std::numeric_limits<int32_t>::max(), 2), 4294967294.0f);
  EXPECT_EQ(AddAmount(std::numeric_limits<int32_t>::max() - 5, 20),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(AddAmount(100, 4e12f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(AddAmount(100, std::numeric_limits<float>::quiet_NaN()), 100);
  EXPECT_EQ(AddAmount(100, 35.99f), 135);
}

struct OfflineRow {
  int32_t room, smartphone, units;
  OfflineAmounts want;
};

TEST(OfflineAmountsOf, TheWorkedCases) {
  const OfflineRow rows[] = {
      {1, 1, 66, {8, 6, 2, 2}},           // 11 minutes
      {2, 5, 360, {483, 360, 162, 120}},  // two hours, capped at one
      {1, 1, 360, {48, 35, 16, 12}},      // one hour: 0.1 x 360 falls just below 36
      {1, 0, 360, {0, 0, 0, 0}},          // no smartphone, nothing
      {1, 1, 5000, {48, 35, 16, 12}},     // more units than an hour holds: an hour's
      {1, 1, -40, {0, 0, 0, 0}},          // a damaged count pays nothing, never takes
  };
  for (const OfflineRow& row : rows) {
    const OfflineAmounts got = ComputeOfflineAmounts(row.room, row.smartphone, row.units);
    SCOPED_TRACE("room " + std::to_string(row.room) + " smartphone " +
                 std::to_string(row.smartphone) + " units " + std::to_string(row.units));
    EXPECT_EQ(got.views, row.want.views);
    EXPECT_EQ(got.coins, row.want.coins);
    EXPECT_EQ(got.likes, row.want.likes);
    EXPECT_EQ(got.followers, row.want.followers);
  }
  OfflineAmounts perUnit;
  ComputeOfflineAmounts(1, 100, 1, &perUnit);  // per unit: 13.44 %, 10 %, 4.5 %, 3.36 % of x
  EXPECT_NEAR(perUnit.views, 13.44f, 1e-4);
  EXPECT_NEAR(perUnit.coins, 10.0f, 1e-4);
  EXPECT_NEAR(perUnit.likes, 4.5f, 1e-4);
  EXPECT_NEAR(perUnit.followers, 3.36f, 1e-4);
}

struct SpanRow {
  int64_t away;
  int32_t capped;
  bool panel;
  const char* text;
};

TEST(OfflineSpanOf, CapsAtAnHourAndOpensThePanelPastTenWholeMinutes) {
  const auto stamp = Clock::ParseLocal("2026-03-02 10:00:00");
  ASSERT_TRUE(stamp);
  const SpanRow rows[] = {
      {300, 300, false, " 5 M  0 S"},
      {10 * 60 + 59, 659, false, " 10 M  59 S"},
      {11 * 60, 660, true, " 11 M  0 S"},
      {3600, 3600, true, " 1 H 0 M  0 S"},
      {3600 + 5 * 60, 3600, true, " 1 H 5 M  0 S"},  // the minutes within the hour are 5
      {3600 + 15 * 60, 3600, true, " 1 H 15 M  0 S"},
      {2 * 3600 + 5 * 60, 3600, true, " 2 H 5 M  0 S"},
      {3 * 86400 + 2 * 3600 + 15 * 60 + 4, 3600, true, " 3 D 2 O 15 M 4 S "},
      {86400, 3600, true, " 1 D 0 O 0 M 0 S "},
  };
  for (const SpanRow& row : rows) {
    SCOPED_TRACE(row.text);
    auto span = MeasureOfflineSpan("2026-03-02 10:00:00", *stamp + std::chrono::seconds(row.away) +
                                                              std::chrono::milliseconds(400));
    ASSERT_TRUE(span);
    EXPECT_EQ(span->totalSeconds, row.away);
    EXPECT_EQ(span->cappedSeconds, row.capped);
    EXPECT_EQ(span->opensPanel, row.panel);
    EXPECT_EQ(OfflineSpanText(*span), row.text);
  }
}

TEST(OfflineSpanOf, NoStampABadStampOrAClockThatWentBackMeasureNothing) {
  const auto now = *Clock::ParseLocal("2026-03-02 10:00:00");
  EXPECT_FALSE(MeasureOfflineSpan("", now));
  EXPECT_FALSE(MeasureOfflineSpan("02/03/2026 09:00:00", now));
  EXPECT_FALSE(MeasureOfflineSpan("2026-03-02 10:00:00", now));
  EXPECT_FALSE(MeasureOfflineSpan("2026-03-02 11:00:00", now));
}

}  // namespace
}  // namespace vz
