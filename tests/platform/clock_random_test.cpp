// Time stamps, the fake wall clock, and the random source.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>

#include "engine/runtime.h"
#include "engine/scene.h"
#include "helpers.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace vz {
namespace {

using test::PlatformTest;

// Local time depends on TZ; run these in a zone with summer time.
class LocalZone {
 public:
  explicit LocalZone(const char* tz) {
    const char* old = std::getenv("TZ");
    // The text is copied because a later setenv may invalidate the pointer getenv returned.
    if (old) old_ = old;
    had_ = old != nullptr;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~LocalZone() {
    // A variable that was unset is removed again rather than set to empty text, which is a
    // different state. The tzset after either branch makes the C library drop the test's zone.
    if (had_) {
      ::setenv("TZ", old_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(Clock, TimeStampsRoundTripToTheSecond) {
  LocalZone zone("Europe/Rome");
  auto text = "2026-12-22 20:08:11";
  auto t = Clock::ParseLocal(text);
  ASSERT_TRUE(t);
  EXPECT_EQ(Clock::FormatLocal(*t), text);
  // 20:08:11 in Rome in winter is 19:08:11 UTC.
  EXPECT_EQ(std::chrono::system_clock::to_time_t(*t), 1797966491);
  // A summer date, and sub-second parts dropped when formatting.
  auto summer = Clock::ParseLocal("2026-07-01T09:30:00");
  // The T separator is accepted on input, while FormatLocal writes a space, so this stamp comes
  // back in a different form than it went in.
  ASSERT_TRUE(summer);
  EXPECT_EQ(Clock::FormatLocal(*summer + std::chrono::milliseconds(999)), "2026-07-01 09:30:00");
  // FormatLocal drops fractions of a second, so the current time is floored first; otherwise the
  // parsed value would be earlier than now and the comparison would fail.
  auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  EXPECT_EQ(Clock::ParseLocal(Clock::FormatLocal(now)), now);
}

TEST(Clock, MalformedOrImpossibleStampsDoNotParse) {
  LocalZone zone("Europe/Rome");
  const char* cases[] = {
      "",
      "2026-12-22",
      "2026-12-22 20:08",
      "2026-12-22 20:08:11 ",
      "2026/12/22 20:08:11",
      "2026-13-01 00:00:00",
      "2026-02-30 12:00:00",
      "2026-04-31 12:00:00",
      "2026-12-22 24:00:00",
      "2026-12-22 20:60:00",
      "2026-12-22 20:08:6x",
      "22/12/2026 20:08:11",
      "2026-03-29 02:30:00",  // skipped when summer time starts
      "9999-12-31 23:59:59",  // beyond what the clock's time points hold
      "1000-01-01 00:00:00",
      "2262-04-12 00:00:00",
  };
  for (const char* c : cases) EXPECT_FALSE(Clock::ParseLocal(c)) << c;
  // 2028 is a leap year, so its 29 February exists. The other two stamps lie inside the range
  // whose upper edge the refused 2262 stamp probes.
  for (const char* c : {"2028-02-29 12:00:00", "2238-12-31 23:59:59", "1701-01-01 00:00:00"}) {
    auto t = Clock::ParseLocal(c);
    ASSERT_TRUE(t) << c;
    EXPECT_EQ(Clock::FormatLocal(*t), c);
  }
}

class FakeClockTest : public PlatformTest {};

TEST_F(FakeClockTest, StartsAtRealTimeAndMovesOnlyWhenTold) {
  Install(true);
  auto real = std::chrono::system_clock::now();
  auto t0 = Clock::Now();
  EXPECT_LT(std::chrono::abs(t0 - real), std::chrono::seconds(2));
  EXPECT_EQ(Clock::Now(), t0) << "the fake clock does not run by itself";
  for (int i = 0; i < 60; ++i) Platform::Tick(1.0f / 60.0f);
  // Sixty ticks of 1/60 s make one second; the tolerance absorbs the rounding of the float step.
  EXPECT_NEAR(std::chrono::duration<double>(Clock::Now() - t0).count(), 1.0, 1e-3);
  Fakes::AdvanceClock(-3600);
  // The move is relative and signed: one second already ticked, minus 3600, gives -3599 from t0.
  EXPECT_NEAR(std::chrono::duration<double>(Clock::Now() - t0).count(), -3599.0, 1e-3);
  ASSERT_TRUE(Fakes::SetClockLocal("2027-01-05T08:00:00"));
  EXPECT_EQ(Clock::FormatLocal(Clock::Now()), "2027-01-05 08:00:00");
  EXPECT_FALSE(Fakes::SetClockLocal("tomorrow"));
  EXPECT_EQ(Clock::FormatLocal(Clock::Now()), "2027-01-05 08:00:00");
  // Moves the time points cannot hold are refused and leave the clock where it was.
  for (double move : {1e10, -1.1e10, 1e300, std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN()}) {
    // With 64-bit nanosecond ticks a duration holds about 9.22e9 seconds, so 1e10 and -1.1e10 are
    // too large as moves by themselves, even though the second would land within range from 2027.
    // Infinity and NaN have no tick count at all.
    EXPECT_FALSE(Fakes::AdvanceClock(move)) << move;
    EXPECT_EQ(Clock::FormatLocal(Clock::Now()), "2027-01-05 08:00:00") << move;
  }
  // About 6.3e9 seconds from January 2027 ends in 2226, still within range, so a long move is not
  // refused merely for being long.
  EXPECT_TRUE(Fakes::AdvanceClock(86400.0 * 365 * 200));
}

TEST_F(FakeClockTest, FramesMoveItOnceEvenIfTheOwnerAlsoTicks) {
  Install(true);
  SceneManager::RegisterScene("fake-clock", [] {});
  Runtime runtime;
  Platform::AttachToRuntime();
  runtime.Boot("fake-clock");
  auto t0 = Clock::Now();
  for (int i = 0; i < 120; ++i) {
    runtime.Frame(1.0f / 60.0f);
    Platform::Tick(1.0f / 60.0f);  // an owner that forgot the pump exists
  }
  // 120 frames of 1/60 s are two seconds. If Frame and Tick both moved the clock, the result would
  // be four.
  EXPECT_NEAR(std::chrono::duration<double>(Clock::Now() - t0).count(), 2.0, 1e-3);
  runtime.Quit();
  // After a restart the pump is attached again and the clock goes on.
  Platform::AttachToRuntime();
  runtime.Boot("fake-clock");
  for (int i = 0; i < 60; ++i) runtime.Frame(1.0f / 60.0f);
  // Measured from the same t0: two seconds before the restart plus one after it. No Tick call
  // helps here, so the frames alone must drive the clock.
  EXPECT_NEAR(std::chrono::duration<double>(Clock::Now() - t0).count(), 3.0, 1e-3);
  runtime.Quit();
}

TEST_F(FakeClockTest, TheRealServicesUseTheSystemClock) {
  Install(false);
  // A jump of 1000 seconds would stand out far beyond the two-second tolerance if ticks reached
  // the real clock.
  Platform::Tick(1000.0f);
  EXPECT_LT(std::chrono::abs(Clock::Now() - std::chrono::system_clock::now()),
            std::chrono::seconds(2));
}

TEST(Random, IntegerDrawsStayInTheHalfOpenRange) {
  Random::Seed(1);
  struct Case {
    int32_t lo, hi;
  };
  // The last pair spans 4294967295 values, more than int32_t can hold, so a width computed in 32
  // bits would overflow.
  const Case cases[] = {{0, 1}, {0, 7}, {-5, 5}, {100, 103}, {-2147483647 - 1, 2147483647}};
  for (const auto& c : cases) {
    std::map<int32_t, int> seen;
    for (int i = 0; i < 3000; ++i) {
      int32_t v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      ++seen[v];
    }
    // The subtraction is widened to 64 bits for the full-range case. For small ranges, 3000 draws
    // should hit each value: {-5, 5} must yield ten distinct ones, -5 to 4.
    if (static_cast<int64_t>(c.hi) - c.lo <= 10) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo));
    }
  }
  // An empty or reversed integer range returns its lower argument instead of failing.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, FloatDrawsIncludeBothEnds) {
  Random::Seed(2);
  // Both start outside the drawn range, so the first draw replaces them.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::Range(0.5f, 2.5f);
    ASSERT_GE(v, 0.5f);
    ASSERT_LE(v, 2.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The range is 2 wide, so about ten of the 200000 draws are expected within 0.0001 of each end.
  EXPECT_LT(lo, 0.5001f);
  EXPECT_GT(hi, 2.4999f);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  // Reversed float bounds still give a value between the two, unlike the integer overload, which
  // returns its first argument.
  float reversed = Random::Range(2.0f, 1.0f);
  EXPECT_TRUE(reversed >= 1.0f && reversed <= 2.0f);
}

TEST(Random, ASeedRepeatsTheSequence) {
  auto draw = [] {
    std::vector<float> out;
    // Integer and float draws alternate, so one seed has to fix the sequence across both
    // overloads.
    for (int i = 0; i < 20; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(0.0f, 1.0f));
    }
    return out;
  };
  Random::Seed(99);
  auto a = draw();
  Random::Seed(99);
  EXPECT_EQ(draw(), a);
  Random::Seed(100);
  EXPECT_NE(draw(), a);
}

TEST(Random, QueuedValuesWinInOrderPerKind) {
  Random::Seed(3);
  Random::QueueInt(42);
  Random::QueueInt(-1);
  Random::QueueFloat(0.25f);
  EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.25f);  // float queue is separate
  EXPECT_EQ(Random::Range(0, 10), 42);          // even outside the range
  EXPECT_EQ(Random::Range(0, 10), -1);
  // With the integer queue used up, draws come from the generator again and respect the range.
  int32_t v = Random::Range(0, 10);
  EXPECT_TRUE(v >= 0 && v < 10);
}

// A value forced for the game's logic is never taken by the wandering avatar, and the avatar's
// own forced values serve only its draws.
TEST(Random, AmbientDrawsKeepToTheirOwnQueue) {
  Random::Seed(3);
  Random::QueueInt(500);
  Random::QueueAmbientInt(4);
  EXPECT_EQ(Random::AmbientRange(0, 5), 4);
  // The 500 is still queued here and lies outside 0 to 4, so taking it by mistake would show at
  // once.
  const int32_t walk = Random::AmbientRange(0, 5);
  EXPECT_TRUE(walk >= 0 && walk < 5) << walk;
  EXPECT_EQ(Random::Range(0, 1000), 500);
  Random::QueueAmbientInt(2);
  const int32_t logic = Random::Range(0, 1000);
  EXPECT_TRUE(logic >= 0 && logic < 1000) << logic;
  // Still getting 2 proves that the Range call above left the ambient queue alone.
  EXPECT_EQ(Random::AmbientRange(0, 5), 2);
}

}  // namespace
}  // namespace vz
