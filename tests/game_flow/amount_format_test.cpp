// The short amount form of coins, followers and prices, in both display languages.
#include "game/flow/amount_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace vz {
namespace {

struct AmountCase {
  int64_t amount;  // always an int32 in the game; converted to float by the caller
  const char* point;
  const char* comma;
};

void PrintTo(const AmountCase& c, std::ostream* os) {
  *os << c.amount;
}

class AmountFormatTest : public testing::TestWithParam<AmountCase> {};

TEST_P(AmountFormatTest, ShowsTheShortFormInBothLanguages) {
  const AmountCase& c = GetParam();
  float num = static_cast<float>(static_cast<int32_t>(c.amount));
  EXPECT_EQ(FormatAmountShort(num, '.'), c.point) << c.amount;
  EXPECT_EQ(FormatAmountShort(num, ','), c.comma) << c.amount;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AmountFormatTest,
    testing::Values(
        // row 1: whole numbers, no separators
        AmountCase{0, "0", "0"}, AmountCase{7, "7", "7"}, AmountCase{9998, "9998", "9998"},
        AmountCase{9999, "9999", "9999"},
        // negatives fall in row 1 whatever their size
        AmountCase{-1, "-1", "-1"}, AmountCase{-10000, "-10000", "-10000"},
        AmountCase{-2147483648LL, "-2147483648", "-2147483648"},
        // row 2: thousands with one decimal
        AmountCase{10000, "10.0K", "10,0K"}, AmountCase{123456, "123.5K", "123,5K"},
        AmountCase{123450, "123.5K", "123,5K"},  // a tie rounds away from zero
        AmountCase{55550, "55.6K", "55,6K"}, AmountCase{123449, "123.4K", "123,4K"},
        AmountCase{999999, "1000.0K", "1000,0K"},
        // row 3: millions with two decimals
        AmountCase{1000000, "1.00M", "1,00M"}, AmountCase{1005000, "1.01M", "1,01M"},
        AmountCase{2500000, "2.50M", "2,50M"}, AmountCase{9999999, "10.00M", "10,00M"},
        // row 4: millions with one decimal
        AmountCase{10000000, "10.0M", "10,0M"}, AmountCase{10000001, "10.0M", "10,0M"},
        AmountCase{10050000, "10.1M", "10,1M"}, AmountCase{50000000, "50.0M", "50,0M"},
        AmountCase{123456789, "123.5M", "123,5M"}, AmountCase{999999999, "1000.0M", "1000,0M"},
        AmountCase{1000000000, "1000.0M", "1000,0M"},
        // 1,000,000,001 is the float 1e9, still row 4; the next float above it is row 5
        AmountCase{1000000001, "1000.0M", "1000,0M"},
        // row 5: billions with two decimals, letter B
        AmountCase{1000000064, "1.00B", "1,00B"}, AmountCase{1100000000, "1.10B", "1,10B"},
        AmountCase{1234567890, "1.23B", "1,23B"}, AmountCase{2000000000, "2.00B", "2,00B"},
        AmountCase{2147483647, "2.15B", "2,15B"}));

TEST(AmountFormat, WholeRowRoundsHalvesAwayFromZero) {
  // Not reachable from whole amounts: "#0" rounds halves away from zero and prints no "-0".
  EXPECT_EQ(FormatAmountShort(0.4f, '.'), "0");
  EXPECT_EQ(FormatAmountShort(-0.4f, '.'), "0");
  EXPECT_EQ(FormatAmountShort(2.5f, '.'), "3");
  EXPECT_EQ(FormatAmountShort(-2.5f, '.'), "-3");
}

TEST(AmountFormat, SeparatorFollowsTheDisplayLanguage) {
  EXPECT_EQ(DecimalSeparatorFor("it"), ',');
  EXPECT_EQ(DecimalSeparatorFor("it_IT"), ',');
  EXPECT_EQ(DecimalSeparatorFor("en"), '.');
  EXPECT_EQ(DecimalSeparatorFor(""), '.');
}

}  // namespace
}  // namespace vz
