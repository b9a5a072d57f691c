// The record serializer: declared order, overwrite semantics, and errors that name the member.
#include "platform/json.h"

#include <gtest/gtest.h>

#include <chrono>

#include "helpers.h"

namespace vz {
namespace {

// Checks the JSON serializer on small records whose Describe function hands each member's name and
// reference to a visitor, so that one list serves both writing and reading. Tip and Inner are
// nested in Record to give lists, sub-records and lists of lists. Tests go through text with
// Serialize and ParseOverwrite, through a Json::Value tree with ToJson and FromJson, or through
// Parse alone for the size and depth limits. Refused reads are made on records holding marker
// values, which must come out unchanged.
struct Tip {
  std::string tip;
  template <class V>
  void Describe(V& v) {
    v("tip", tip);
  }
};

struct Inner {
  int32_t level = 1;
  std::vector<int32_t> values;
  template <class V>
  void Describe(V& v) {
    v("level", level);
    v("values", values);
  }
};

// Members declared out of alphabetical order on purpose.
struct Record {
  std::string nickname = "anon";
  int32_t zeta = 0;
  int32_t coins = 0;
  float speed = 1.5f;
  bool flag = false;
  std::vector<Tip> tips;
  Inner inner;
  std::vector<std::vector<int32_t>> grid;
  template <class V>
  void Describe(V& v) {
    // The order of these calls is the order of members in the output and the order in which a
    // missing or wrong member is looked for, so moving a line changes which error is reported
    // first.
    v("nickname", nickname);
    v("zeta", zeta);
    v("coins", coins);
    v("speed", speed);
    v("flag", flag);
    v("tips", tips);
    v("inner", inner);
    v("grid", grid);
  }
};

TEST(Json, SerializesPrettyInDeclaredOrder) {
  Record r;
  r.nickname = "Zoë";
  r.coins = 250;
  r.speed = 0.3f;
  r.tips = {{"a"}, {"b"}};
  r.inner.values = {1, 2};
  r.grid = {{1}, {}};
  std::string text = Json::Serialize(r);
  const char* order[] = {"\"nickname\"", "\"zeta\"", "\"coins\"", "\"speed\"",
                         "\"flag\"",     "\"tips\"", "\"inner\"", "\"grid\""};
  // Zero works as the start because the text opens with a brace, which puts the first key at an
  // index above 0.
  size_t last = 0;
  for (const char* key : order) {
    size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key << " out of order in\n" << text;
    last = at;
  }
  EXPECT_NE(text.find("\n    \"nickname\": \"Zoë\""), std::string::npos) << text;
  // The nearest float to 0.3 is about 0.300000012, and printing it as a double would show those
  // extra digits.
  EXPECT_NE(text.find("\"speed\": 0.3,"), std::string::npos) << "floats in shortest form:\n"
                                                             << text;
  EXPECT_EQ(Json::Serialize(r, false).find('\n'), std::string::npos);
}

TEST(Json, RoundTripsEveryField) {
  Record r;
  r.nickname = "a \"quoted\" name\n";
  r.zeta = -2147483647 - 1;
  r.coins = 2147483647;
  // One third has no finite decimal form, so the exact comparison below holds only if enough
  // digits are written to read the same float back.
  r.speed = 1.0f / 3.0f;
  r.flag = true;
  r.tips = {{"x"}};
  r.inner = {9, {3, 4}};
  r.grid = {{1, 2}, {3}};
  Record back;
  std::string error;
  ASSERT_TRUE(Json::ParseOverwrite(Json::Serialize(r), back, &error)) << error;
  EXPECT_EQ(Json::Serialize(back), Json::Serialize(r));
  EXPECT_EQ(back.speed, r.speed);
  EXPECT_EQ(back.zeta, r.zeta);
}

TEST(Json, ParseOverwritesPresentMembersOnly) {
  Record r;
  r.nickname = "kept";
  r.coins = 10;
  r.tips = {{"old1"}, {"old2"}, {"old3"}};
  r.inner = {5, {7, 8}};
  std::string error;
  // The unknown member holds a nested list and object, which have to be skipped whole without an
  // error. Three old tips become two, and the empty second object shows that nothing of old2 leaks
  // into its place.
  ASSERT_TRUE(
      Json::ParseOverwrite(R"({"coins": 99, "unknown": [1, {"x": 2}], "tips": [{"tip": "new"}, {}],
                                       "inner": {"values": []}})",
                           r, &error))
      << error;
  EXPECT_EQ(r.nickname, "kept");
  EXPECT_EQ(r.coins, 99);
  ASSERT_EQ(r.tips.size(), 2u) << "a list is replaced as a whole";
  EXPECT_EQ(r.tips[0].tip, "new");
  EXPECT_EQ(r.tips[1].tip, "") << "list elements start from defaults";
  EXPECT_EQ(r.inner.level, 5) << "a nested record keeps its missing members";
  EXPECT_TRUE(r.inner.values.empty());
}

TEST(Json, BadInputFailsNamingTheMemberAndLeavesTheRecord) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Two integer cases sit one step outside the int32_t range, one on each side. -1e39 fits a
  // double but lies beyond the float limit of about 3.4e38, so the range has to be checked for the
  // narrower type.
  const Case cases[] = {
      {R"({"coins": "12"})", "coins: expected an integer, found string"},
      {R"({"coins": 1.5})", "coins: expected an integer, found number"},
      {R"({"coins": 2147483648})", "coins: number out of range"},
      {R"({"coins": -2147483649})", "coins: number out of range"},
      {R"({"nickname": 3})", "nickname: expected a string, found number"},
      {R"({"flag": 1})", "flag: expected a boolean, found number"},
      {R"({"speed": null})", "speed: expected a number, found null"},
      {R"({"speed": 1e300})", "speed: number out of range"},
      {R"({"speed": -1e39})", "speed: number out of range"},
      {R"({"tips": {"tip": "x"}})", "tips: expected a list, found object"},
      {R"({"tips": [{"tip": "ok"}, {"tip": false}]})",
       "tips[1].tip: expected a string, found boolean"},
      {R"({"inner": {"values": [1, "2"]}})", "inner.values[1]: expected an integer, found string"},
      {R"({"grid": [[1], [2, [3]]]})", "grid[1][1]: expected an integer, found array"},
      {R"([1, 2])", "expected a JSON object, found array"},
      {R"({"coins": 1,)", "not valid JSON"},
      {"", "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Record r;
    // Markers for the all-or-nothing rule. In the tips[1].tip case the first element is valid and
    // only the second fails, yet the list must still hold keep.
    r.coins = 42;
    r.tips = {{"keep"}};
    std::string error;
    EXPECT_FALSE(Json::ParseOverwrite(c.text, r, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    EXPECT_EQ(r.coins, 42);
    ASSERT_EQ(r.tips.size(), 1u);
    EXPECT_EQ(r.tips[0].tip, "keep");
  }
}

TEST(Json, RequireAllRefusesTheFirstMissingMemberInDeclaredOrder) {
  Record full;
  full.tips = {{"a"}};
  const Json::Value complete = Json::ToJson(full);
  Record r;
  std::string error;
  ASSERT_TRUE(Json::FromJson(complete, r, &error, true)) << error;

  struct Case {
    std::vector<std::string> drop;  // top-level members removed
    const char* error;
  };
  const Case cases[] = {
      {{"nickname"}, "nickname: missing"},
      {{"grid"}, "grid: missing"},
      {{"coins", "zeta"}, "zeta: missing"},  // declared before coins
      {{"inner"}, "inner: missing"},
  };
  for (const auto& c : cases) {
    Json::Value v = complete;
    for (const auto& name : c.drop) v.erase(name);
    Record out;
    out.coins = 42;
    error.clear();
    EXPECT_FALSE(Json::FromJson(v, out, &error, true)) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(out.coins, 42) << "a refused read changes nothing";
    // Without requireAll the same text is fine.
    EXPECT_TRUE(Json::FromJson(v, out, &error, false)) << c.error;
  }
  // Inside nested records and list elements too, with the member's full path.
  Json::Value v = complete;
  v["inner"].erase("values");
  EXPECT_FALSE(Json::FromJson(v, r, &error, true));
  EXPECT_EQ(error, "inner.values: missing");
  v = complete;
  v["tips"][0].erase("tip");
  EXPECT_FALSE(Json::FromJson(v, r, &error, true));
  EXPECT_EQ(error, "tips[0].tip: missing");
  // A wrong member before a missing one is the one named.
  v = complete;
  // Nickname is declared before coins, so its wrong type is met before the gap.
  v["nickname"] = 5;
  v.erase("coins");
  EXPECT_FALSE(Json::FromJson(v, r, &error, true));
  EXPECT_EQ(error, "nickname: expected a string, found number");
}

TEST(Json, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
  Record r;
  r.nickname = "Zo\xC3";  // cut inside a character
  r.tips = {{"\xFF ok"}};
  std::string text;
  ASSERT_NO_THROW(text = Json::Serialize(r));
  Record back;
  std::string error;
  ASSERT_TRUE(Json::ParseOverwrite(text, back, &error)) << error;
  // EF BF BD is U+FFFD in UTF-8: one replacement character stands for the one bad byte, and the
  // text before it is kept.
  EXPECT_EQ(back.nickname, "Zo\xEF\xBF\xBD");
  ASSERT_EQ(back.tips.size(), 1u);
  EXPECT_EQ(back.tips[0].tip, "\xEF\xBF\xBD ok");
}

// `levels` containers one inside the other: arrays, or objects of one member "k".
std::string Nested(int levels, bool objects = false) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += objects ? "{\"k\": " : "[";
  // Arrays may close empty, but an object member needs a value, so Nested(2, true) gives {"k":
  // {"k": 1}}.
  if (objects) text += "1";
  for (int i = 0; i < levels; ++i) text += objects ? "}" : "]";
  return text;
}

TEST(Json, ParseRefusesTextDeeperOrLargerThanItsKindAllows) {
  struct Case {
    std::string text;
    bool ok;
    const char* error;
  };
  // The outer object counts as a level and the innermost number does not: 1 + 63 containers reach
  // exactly 64 and pass, 1 + 64 fail. The longest object text is 19000 * 7 + 1 = 133001 bytes,
  // well under the roomy limit, so depth is what refuses it.
  const Case cases[] = {
      {Nested(64), true, ""},
      {Nested(65), false, "a test file nested deeper than 64 levels"},
      {"{\"a\": " + Nested(63, true) + "}", true, ""},
      {"{\"a\": " + Nested(64, true) + "}", false, "nested deeper than 64"},
      {Nested(19000), false, "nested deeper than 64"},
      {Nested(19000, true), false, "nested deeper than 64"},
      {std::string(100, ' ') + "1", false, "a test file of 101 bytes is larger than the 100"},
      {std::string(99, ' ') + "1", true, ""},
      {"[1, 2", false, "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    // A 100-byte kind for the size cases, a roomy one for the depth cases.
    const Json::Limits limits{"test file", c.text.size() <= 101 ? 100u : 1u << 20};
    std::optional<Json::Tree> tree = Json::Parse(c.text, limits, &error);
    EXPECT_EQ(tree.has_value(), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
  }
  Record r;
  r.coins = 4;
  std::string error;
  // Here coins comes before the member that is too deep, so an unchanged 4 shows that a refused
  // text is not applied in part. No limits are passed, and the default ones call the text a data
  // asset.
  EXPECT_FALSE(Json::ParseOverwrite("{\"coins\": 5, \"x\": " + Nested(80) + "}", r, &error));
  EXPECT_EQ(r.coins, 4);
  EXPECT_NE(error.find("a data asset nested deeper than 64 levels"), std::string::npos) << error;
}

// Members are added in logarithmic time: a big object must not take seconds.
TEST(Json, AHundredThousandMembersParseQuickly) {
  std::string text = "{";
  for (int i = 0; i < 100000; ++i) text += "\"m" + std::to_string(i) + "\": 1,";
  text += "\"coins\": 9}";
  Record r;
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  ASSERT_TRUE(Json::ParseOverwrite(text, r, &error, Json::kSaveLimits)) << error;
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.coins, 9);
  EXPECT_LT(took, test::kBigFileBudget) << "some 80 ms in a release build, 20 s before";
}

TEST(Json, WholeFloatsAreAcceptedForIntegers) {
  Record r;
  // A number written with a zero fraction counts as an integer, unlike the 1.5 refused above. The
  // error pointer may be left out.
  ASSERT_TRUE(Json::ParseOverwrite(R"({"coins": 3.0, "speed": 2})", r));
  EXPECT_EQ(r.coins, 3);
  EXPECT_EQ(r.speed, 2.0f);
}

}  // namespace
}  // namespace vz
