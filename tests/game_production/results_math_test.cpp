// The arithmetic of a vlip result (level raise, half-even rounding, for-you raise, outcome
// draw, the float's default text) and the result range assets, parsed and shipped.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/production/video_results.h"
#include "platform/json.h"

namespace vz {
namespace {

struct RaiseCase {
  const char* what;
  float draw;
  float percent;
  float expected;
};

TEST(ResultArithmetic, RaiseRoundsHalvesToEven) {
  const RaiseCase cases[] = {
      {"views at level 10", 1000, LevelPercent(10), 1120},
      {"coins at level 10", 50, CoinsLevelPercent(10), 60},
      {"level 0 keeps the draw, 2.5 to 2", 2.5f, LevelPercent(0), 2},
      {"level 0, 3.5 to 4", 3.5f, LevelPercent(0), 4},
      {"level 0, 4.5 to 4", 4.5f, LevelPercent(0), 4},
      {"level 0, 2.49 to 2", 2.49f, LevelPercent(0), 2},
      {"for-you on 1120 views", 1120, kPerTePercent, 1568},
      {"for-you on 60 coins", 60, kPerTePercent, 84},
      {"for-you on 7 comments (9.8)", 7, kPerTePercent, 10},
      {"trend on 100", 100, kTrendPercent, 160},
      {"likes 40 at level 10 (44.8)", 40, LevelPercent(10), 45},
      {"followers 12 at level 10 (13.44)", 12, LevelPercent(10), 13},
      {"coins 50 at level 29 (79)", 50, CoinsLevelPercent(29), 79},
  };
  for (const RaiseCase& c : cases)
    EXPECT_EQ(RaiseByPercent(c.draw, c.percent), c.expected) << c.what;
}

TEST(ResultArithmetic, LevelPercentsAreOnePointTwoAndTwoPerLevel) {
  EXPECT_EQ(LevelPercent(0), 0.0f);
  EXPECT_EQ(LevelPercent(1), 1.2f);
  EXPECT_EQ(LevelPercent(10), 10.0f * 1.2f);
  EXPECT_EQ(CoinsLevelPercent(7), 14.0f);
}

TEST(ResultArithmetic, OnlyDrawsFrom994To999AreForYou) {
  const std::pair<int32_t, bool> cases[] = {{0, false},  {500, false}, {993, false},  {994, true},
                                            {997, true}, {999, true},  {1000, false}, {-1, false}};
  for (auto [draw, perTe] : cases) EXPECT_EQ(IsPerTeOutcome(draw), perTe) << draw;
}

TEST(ResultArithmetic, FloatDefaultTextShowsEveryDigitOfAWholeNumber) {
  const std::pair<float, const char*> cases[] = {
      {12345678.0f, "12345678"}, {0.0f, "0"},   {1568.0f, "1568"}, {16777216.0f, "16777216"},
      {1e10f, "10000000000"},    {-3.0f, "-3"}, {2.5f, "2.5"},     {0.1f, "0.1"},
      {123456.5f, "123456.5"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(FloatDefaultText(value), text) << value;
  std::string reused = "a long text left over from before";
  FloatDefaultText(42.0f, reused);
  EXPECT_EQ(reused, "42");
}

TEST(ResultRangeAssets, IrregularKeysAreReadAsTheAssetsSpellThem) {
  // Sfida's maximum coins is "maxCoinsSfdia"; the regular spelling is not read.
  const std::string sfida =
      R"({"sfida": [{"minCoinsSfida": 10, "maxCoinsSfdia": 20, "maxCoinsSfida": 99}]})";
  auto s = ReadCategoryRange(sfida, 2, nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ((*s)[kMinCoins], 10);
  EXPECT_EQ((*s)[kMaxCoins], 20);
  // Ballo's maximum comments is "maxCommentsballo", lower-case b; "maxCommentsBallo" is not it.
  const std::string ballo = R"({"ballo": [{"minCommentsBallo": 3, "maxCommentsBallo": 9}]})";
  auto b = ReadCategoryRange(ballo, 3, nullptr);
  ASSERT_TRUE(b);
  EXPECT_EQ((*b)[kMinComments], 3);
  EXPECT_EQ((*b)[kMaxComments], 0);  // missing key reads as 0
  auto b2 = ReadCategoryRange(R"({"ballo": [{"maxCommentsballo": 9}]})", 3, nullptr);
  ASSERT_TRUE(b2);
  EXPECT_EQ((*b2)[kMaxComments], 9);
}

TEST(ResultRangeAssets, OnlyTheFirstElementCountsAndBadAssetsNameTheFault) {
  auto first = ReadCategoryRange(
      R"({"voiceOver": [{"minViewsVoiceOver": 1, "maxViewsVoiceOver": 2}, {"minViewsVoiceOver": 5}]})",
      1, nullptr);
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)[kMinViews], 1);
  EXPECT_EQ((*first)[kMaxViews], 2);

  const std::pair<const char*, const char*> bad[] = {
      {R"({"intrattenimento": []})", "intrattenimento"},
      {R"({"voiceOver": [{}]})", "intrattenimento"},
      {R"({"intrattenimento": [{"minViewsIntrattenimento": "many"}]})", "minViewsIntrattenimento"},
      {R"(not json)", "not valid JSON"},
      // A damaged asset: a negative end would take from the player.
      {R"({"intrattenimento": [{"minCoinsIntrattenimento": -2147483648}]})",
       "minCoinsIntrattenimento"},
      {R"({"intrattenimento": [{"maxFollowersIntrattenimento": -1}]})",
       "maxFollowersIntrattenimento"},
  };
  for (auto [text, named] : bad) {
    std::string error;
    EXPECT_FALSE(ReadCategoryRange(text, 0, &error)) << text;
    EXPECT_NE(error.find(named), std::string::npos) << text << " -> " << error;
  }
  std::string error;
  EXPECT_FALSE(ReadCategoryRange("{}", 7, &error));
  EXPECT_FALSE(error.empty());
}

TEST(ResultRangeAssets, RoomsOfferTheirCategories) {
  // Intrattenimento 1, VoiceOver 2, Sfida 3, Ballo 4, Videogiochi 5, none new in 6, Fitness 7,
  // Cucina 8.
  const int offered[9] = {0, 1, 2, 3, 4, 5, 5, 6, 7};
  for (int room = 1; room <= 8; ++room) {
    int n = 0;
    for (int c = 0; c < 7; ++c) n += RoomOffersCategory(room, c) ? 1 : 0;
    EXPECT_EQ(n, offered[room]) << "room " << room;
  }
  EXPECT_FALSE(RoomOffersCategory(0, 0));
  EXPECT_FALSE(RoomOffersCategory(9, 0));
  EXPECT_FALSE(RoomOffersCategory(8, 7));
  EXPECT_FALSE(RoomOffersCategory(6, 5));
}

std::string ShippedAsset(int room) {
  std::ifstream in(std::string(VERAVOZ_SOURCE_DIR) + "/data/" + ResultRangeAssetName(room));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every shipped room holds a sound range for every category it offers, with every one of
// the ten keys present (a misspelt key would read as 0), and nothing for the others.
TEST(ResultRangeAssets, ShippedAssetsHoldEveryOfferedCategoryWithSoundRanges) {
  for (int room = 1; room <= 8; ++room) {
    const std::string text = ShippedAsset(room);
    ASSERT_FALSE(text.empty()) << "room " << room;
    Json::Value doc = Json::Value::parse(text);
    for (int c = 0; c < 7; ++c) {
      const auto& keys = kCategoryRangeKeys[static_cast<size_t>(c)];
      const std::string list(keys.listKey);
      if (!RoomOffersCategory(room, c)) {
        EXPECT_FALSE(doc.contains(list)) << "room " << room << " " << list;
        continue;
      }
      ASSERT_TRUE(doc.contains(list)) << "room " << room << " " << list;
      for (auto field : keys.fields)
        EXPECT_TRUE(doc[list][0].contains(std::string(field)))
            << "room " << room << " lacks " << field;
      std::string error;
      auto range = ReadCategoryRange(text, c, &error);
      ASSERT_TRUE(range) << error;
      for (int i = 0; i < kRangeEndCount; i += 2) {
        EXPECT_GT((*range)[i], 0) << "room " << room << " " << keys.fields[i];
        EXPECT_LT((*range)[i], (*range)[i + 1]) << "room " << room << " " << keys.fields[i];
      }
      // Views exceed likes, likes exceed followers: the numbers read like a real vlip's.
      EXPECT_GT((*range)[kMinViews], (*range)[kMaxLikes]) << "room " << room << " " << list;
      EXPECT_GT((*range)[kMinLikes], (*range)[kMaxFollowers]) << "room " << room << " " << list;
      EXPECT_LE((*range)[kMaxComments], 100) << "room " << room << " " << list;
    }
  }
}

// Each room pays more per vlip than the one before, category for category, so moving up is
// worth its price; and the highest possible result (level 330, for-you, doubled) stays far
// inside the record's 32-bit numbers.
TEST(ResultRangeAssets, RoomsPayMoreAsTheyGoUpAndNeverOverflow) {
  for (int c = 0; c < 7; ++c) {
    int32_t previous = 0;
    for (int room = 1; room <= 8; ++room) {
      if (!RoomOffersCategory(room, c)) continue;
      auto range = ReadCategoryRange(ShippedAsset(room), c, nullptr);
      ASSERT_TRUE(range);
      EXPECT_GT((*range)[kMinCoins], previous) << "room " << room << " category " << c;
      previous = (*range)[kMinCoins];
      for (int i = 1; i < kRangeEndCount; i += 2) {
        float top = RaiseByPercent(static_cast<float>((*range)[i]),
                                   i == kMaxCoins ? CoinsLevelPercent(330) : LevelPercent(330));
        top = RaiseByPercent(top, kPerTePercent) * 2;
        EXPECT_LT(top, 2.0e9f) << "room " << room << " " << kCategoryRangeKeys[c].fields[i];
      }
    }
  }
}

}  // namespace
}  // namespace vz
