// The record's JSON form: declared order, tolerance for missing and unknown members, and the
// inputs that must be refused as a whole.
#include <gtest/gtest.h>

#include <string>

#include "game/state/player_data.h"

namespace vz {
namespace {

// Turns records into JSON text and back, checking the result against the field table, so most
// tests loop over the table instead of naming fields. A read either succeeds or leaves the target
// record as it was and explains itself in the error text. By default a missing member is
// tolerated; MissingMembers::Refuse makes it an error.
TEST(RecordJson, MembersInDeclaredOrderPrettyPrinted) {
  PlayerDataClass r;
  r.nickname = "Ada";
  const std::string json = SerializeRecord(r);
  // Zero works as the start because the opening brace puts the first name at position 1 or later.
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
  // This mirror name is not simply the record name plus "Temp", so it has to come from the table.
  EXPECT_EQ(std::string(kRecordFields[22].mirrorName), "voiceOverLevelTemp");
  EXPECT_EQ(std::string(kRecordFields[27].name), "kitchenLevel");
}

TEST(RecordJson, EveryFieldRoundTrips) {
  PlayerDataClass r;
  // The values run 7914, 15833 and so on, all different, so a swapped pair of fields breaks the
  // comparison.
  int32_t v = -5;
  for (const RecordField& f : kRecordFields) {
    if (f.intMember) r.*f.intMember = (v += 7919);
  }
  // Quotes and a line break need escaping in JSON, and the emoji needs four bytes in UTF-8.
  r.nickname = "Zoë \"the\" 😀\n";
  // Both ends of the int32 range have to survive; these replace the values set by the loop.
  r.coins = INT32_MAX;
  r.likes = INT32_MIN;
  PlayerDataClass back;
  std::string error;
  ASSERT_TRUE(OverwriteRecordFromJson(SerializeRecord(r), back, &error)) << error;
  EXPECT_EQ(back, r);
}

TEST(RecordJson, MissingMembersKeepFreshValuesUnknownOnesIgnored) {
  PlayerDataClass r;
  // gemsX begins like the real field gems and must not be taken for it. The array shows that an
  // unknown member may hold nested data.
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
    // A value that is neither the default nor in the texts. The truncated row would leave 5 here
    // if fields were stored before the whole text had been read.
    r.coins = 77;
    std::string error;
    EXPECT_FALSE(OverwriteRecordFromJson(text, r, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(r.coins, 77) << text;
  }
}

// The import's read: the loader's own parser, with every field required.
TEST(RecordJson, RefusingMissingMembersNamesTheFirstWrongField) {
  PlayerDataClass full;
  full.nickname = "Ada";
  full.coins = 12;
  const std::string complete = SerializeRecord(full);
  PlayerDataClass r;
  std::string error;
  ASSERT_TRUE(OverwriteRecordFromJson(complete, r, &error, MissingMembers::Refuse)) << error;
  EXPECT_EQ(r, full);

  // Removes one member from a complete record, so the named field is the only thing wrong.
  auto without = [&](std::string_view name) {
    Json::Value v = Json::Value::parse(complete);
    v.erase(std::string(name));
    return v.dump();
  };
  for (const RecordField& f : kRecordFields) {
    PlayerDataClass out;
    out.coins = 77;
    error.clear();
    EXPECT_FALSE(OverwriteRecordFromJson(without(f.name), out, &error, MissingMembers::Refuse))
        << f.name;
    EXPECT_EQ(error, std::string(f.name) + ": missing");
    EXPECT_EQ(out.coins, 77) << f.name;
    // The loader keeps taking the same text, with the fresh record's value for the gap.
    EXPECT_TRUE(OverwriteRecordFromJson(without(f.name), out, &error)) << f.name;
  }
  // Declared order decides which of several wrong fields is named.
  Json::Value v = Json::Value::parse(complete);
  // likes is missing and coins has the wrong kind, and coins is reported because it is declared
  // first. The second case is the reverse: the missing followers comes before the mistyped gems.
  // Neither kind of error takes precedence.
  v.erase("likes");
  v["coins"] = "x";
  EXPECT_FALSE(OverwriteRecordFromJson(v.dump(), r, &error, MissingMembers::Refuse));
  EXPECT_EQ(error, "coins: expected an integer, found string");
  v = Json::Value::parse(complete);
  v.erase("followers");
  v["gems"] = true;
  EXPECT_FALSE(OverwriteRecordFromJson(v.dump(), r, &error, MissingMembers::Refuse));
  EXPECT_EQ(error, "followers: missing");
}

TEST(RecordJson, DeepNestingIsRefusedWhereverItIs) {
  auto nested = [](int levels) {
    return "{\"coins\": 1, \"extra\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
  };
  PlayerDataClass r;
  std::string error;
  // The outer object counts as one level, so maxDepth - 1 arrays land exactly on the limit and
  // must still be read.
  EXPECT_TRUE(OverwriteRecordFromJson(nested(Json::kSaveLimits.maxDepth - 1), r, &error)) << error;
  EXPECT_EQ(r.coins, 1);
  // The limit holds inside a member the record does not know. At 200000 levels, a recursive parser
  // without a limit could exhaust the stack.
  for (int levels : {Json::kSaveLimits.maxDepth + 1, 1000, 200000}) {
    PlayerDataClass out;
    error.clear();
    EXPECT_FALSE(OverwriteRecordFromJson(nested(levels), out, &error)) << levels;
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    // coins comes before the deep part in the text, yet must not have been stored.
    EXPECT_EQ(out.coins, 0);
  }
}

TEST(RecordJson, TextThatIsNotJsonSaysWhere) {
  PlayerDataClass r;
  std::string error;
  EXPECT_FALSE(OverwriteRecordFromJson("{\n    \"coins\": 1,\n    oops\n}", r, &error));
  // Lines and columns count from 1: four spaces put the stray word at column 5 of the third line.
  EXPECT_EQ(error, "not valid JSON (line 3, column 5)");
}

TEST(RecordJson, FieldLookupByRecordOrMirrorName) {
  ASSERT_NE(FindRecordField("coins"), nullptr);
  // Both names lead to the same table entry, so the pointers are equal. alreadyPlayed has no
  // mirror member, hence no Temp name, and case matters.
  EXPECT_EQ(FindRecordField("coinsTemp"), FindRecordField("coins"));
  EXPECT_EQ(FindRecordField("voiceOverLevelTemp"), FindRecordField("voiceOver"));
  EXPECT_EQ(FindRecordField("alreadyPlayedTemp"), nullptr);
  EXPECT_EQ(FindRecordField("Coins"), nullptr);
}

}  // namespace
}  // namespace vz
