// The version check's number reading and comparison, whatever the process locale says.
#include <gtest/gtest.h>

#include <locale>

#include "game/services/connectivity.h"

namespace vz {
namespace {

// Pushes one table of version texts through ParseVersionNumber under two global locales, then
// compares parsed pairs with IsUpdateNeeded. An empty value marks text that has to be refused.
struct VersionRow {
  const char* text;
  std::optional<float> value;
};

// A version is one decimal number, so "1.10" equals 1.1 and a second point is refused. Outer
// spaces are accepted, inner ones are not. "1e50" has a valid form but exceeds the largest float,
// about 3.4e38.
const VersionRow kRows[] = {
    {"1.5", 1.5f},           {" 1.5 ", 1.5f},
    {"1.10", 1.1f},          {"2", 2.0f},
    {"2.0", 2.0f},           {"+1.5", 1.5f},
    {"0.1", 0.1f},           {".5", 0.5f},
    {"1e1", 10.0f},          {"-1", -1.0f},
    {"1,5", std::nullopt},   {"1.5.2", std::nullopt},
    {"0.1.0", std::nullopt}, {"", std::nullopt},
    {"  ", std::nullopt},    {"v1.5", std::nullopt},
    {"1.5b", std::nullopt},  {"inf", std::nullopt},
    {"nan", std::nullopt},   {"0x1p3", std::nullopt},
    {"1e50", std::nullopt},  {"+", std::nullopt},
    {"1 000", std::nullopt},
};

void ExpectTable() {
  for (const VersionRow& row : kRows) {
    const std::optional<float> got = ParseVersionNumber(row.text);
    // ASSERT leaves this helper at the first disagreement, before a missing expected value could
    // be dereferenced.
    ASSERT_EQ(got.has_value(), row.value.has_value()) << '"' << row.text << '"';
    if (got) {
      EXPECT_FLOAT_EQ(*got, *row.value) << '"' << row.text << '"';
    }
  }
}

TEST(VersionNumber, ReadsDecimalsWithAPoint) {
  ExpectTable();
}

// A device whose culture writes decimals with a comma must still read "1.5" as 1.5, not 15.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(VersionNumber, CultureDoesNotChangeTheReading) {
  // The new locale owns the facet and deletes it. A failed ASSERT in ExpectTable returns from that
  // helper alone, so the old locale is still restored below.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  ExpectTable();
  std::locale::global(previous);
}

TEST(VersionNumber, ComparisonIsNumeric) {
  struct Row {
    const char* installed;
    const char* remote;
    bool update;
  } rows[] = {
      {"1.5", "1.5", false}, {"1.5", "1.6", true},  {"1.9", "1.10", false},  // 1.1 < 1.9
      {"2", "2.0", false},   {"1.6", "1.5", false}, {"0.1", "0.2", true},   {"1.99", "2", true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IsUpdateNeeded(*ParseVersionNumber(r.installed), *ParseVersionNumber(r.remote)),
              r.update)
        << r.installed << " vs " << r.remote;
  }
}

}  // namespace
}  // namespace vz
