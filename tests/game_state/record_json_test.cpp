// The record's JSON form: declared order, tolerance for missing and unknown members, and the
// inputs that must be refused as a whole.
#include <gtest/gtest.h>

#include <string>

#include "game/state/player_data.h"

namespace vz {
namespace {

TEST(RecordJson, MembersInDeclaredOrderPrettyPrinted) {
  PlayerDataClass r;
  r.nickname = "Ada";
  const std::string json = SerializeRecord(r);
  size_t last = 0;
  for (const RecordField& f : kRecordFields) {
    const size_t at = json.find("\"" + std::string(f.name) + "\"");
    ASSERT_NE(at, std::string::npos) << f.name;
    EXPECT_GT(at, last) << f.name << " out of order";
    last = at;
  }
  EXPECT_NE(json.find('\n'), std::string::npos);
  EXPECT_EQ(std::string(kRecordFields[0].name), "alreadyPlayed");
  EXPECT_EQ(std::string(kRecordFields[1].name), "nickname");
  EXPECT_EQ(std::string(kRecordFields[22].name), "voiceOver");
  EXPECT_EQ(std::string(kRecordFields[22].mirrorName), "voiceOverLevelTemp");
  EXPECT_EQ(std::string(kRecordFields[27].name), "kitchenLevel");
}

TEST(RecordJson, EveryFieldRoundTrips) {
  PlayerDataClass r;
  int32_t v = -5;
  for (const RecordField& f : kRecordFields) {
    if (f.intMember) r.*f.intMember = (v += 7919);
  }
  r.nickname = "Zoë \"the\" 😀\n";
  r.coins = INT32_MAX;
  r.likes = INT32_MIN;
  PlayerDataClass back;
  std::string error;
  ASSERT_TRUE(OverwriteRecordFromJson(SerializeRecord(r), back, &error)) << error;
  EXPECT_EQ(back, r);
}

TEST(RecordJson, MissingMembersKeepFreshValuesUnknownOnesIgnored) {
  PlayerDataClass r;
  ASSERT_TRUE(OverwriteRecordFromJson(R"({"coins": 42, "futureThing": [1, 2], "gemsX": 3,
                                          "nickname": "Bo"})",
                                      r));
  PlayerDataClass expected;
  expected.coins = 42;
  expected.nickname = "Bo";
  EXPECT_EQ(r, expected);
}

TEST(RecordJson, BadTextLeavesTheRecordUntouched) {
  const char* bad[] = {
      "",
      "not json",
      "[1, 2]",
      "{\"coins\": 5",            // truncated
      "{\"coins\": \"many\"}",    // wrong kind
      "{\"coins\": 2147483648}",  // past int32
      "{\"coins\": -2147483649}",
      "{\"coins\": 1.5}",
      "{\"nickname\": 7}",
  };
  for (const char* text : bad) {
    PlayerDataClass r;
    r.coins = 77;
    std::string error;
    EXPECT_FALSE(OverwriteRecordFromJson(text, r, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(r.coins, 77) << text;
  }
}

TEST(RecordJson, FieldLookupByRecordOrMirrorName) {
  ASSERT_NE(FindRecordField("coins"), nullptr);
  EXPECT_EQ(FindRecordField("coinsTemp"), FindRecordField("coins"));
  EXPECT_EQ(FindRecordField("voiceOverLevelTemp"), FindRecordField("voiceOver"));
  EXPECT_EQ(FindRecordField("alreadyPlayedTemp"), nullptr);
  EXPECT_EQ(FindRecordField("Coins"), nullptr);
}

}  // namespace
}  // namespace vz
