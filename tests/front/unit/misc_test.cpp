// Frame statistics, the generated music loop and the slider's pointer mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/ui.h"
#include "front/frame_stats.h"
#include "front/music_synth.h"
#include "front/ui_interaction.h"

namespace vz::front {
namespace {

// Feeds small helpers known input and compares the results with values worked out by hand, for the
// frame timer and the slider. The music tests measure the synthesized samples for seam, peak and
// loudness, then compare their encoding with the shipped file. No window or runtime is involved,
// and each test makes its own data.
TEST(FrameTimer, PercentilesByNearestRank) {
  FrameTimer t;
  EXPECT_EQ(t.LogicPercentile(50), 0);
  // Logic rises from 1 to 100 while draw falls from 199 to 100, so each series needs its own
  // ranking. The 50th of the 100 sorted values is 50 for logic and 149 for draw; percentile 0
  // gives the smallest, 1 and 100.
  for (int i = 1; i <= 100; ++i) t.Add(i, 200 - i);
  struct Case {
    double p, logic, draw;
  };
  const Case cases[] = {{50, 50, 149}, {99, 99, 198}, {100, 100, 199}, {0, 1, 100}, {1, 1, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(t.LogicPercentile(c.p), c.logic) << c.p;
    EXPECT_EQ(t.DrawPercentile(c.p), c.draw) << c.p;
  }
  EXPECT_EQ(t.count(), 100u);
}

TEST(FrameTimer, KeepsOnlyTheLatestFrames) {
  FrameTimer t;
  for (size_t i = 0; i < FrameTimer::kCapacity; ++i) t.Add(1000, 1000);
  // A second full round must push out every 1000: a single one left would show as the 100th
  // percentile, the maximum.
  for (size_t i = 0; i < FrameTimer::kCapacity; ++i) t.Add(1, 2);
  EXPECT_EQ(t.LogicPercentile(100), 1);
  EXPECT_EQ(t.DrawPercentile(100), 2);
  EXPECT_EQ(t.count(), FrameTimer::kCapacity);
}

TEST(MusicLoop, LoopsSeamlesslyWithHeadroomAndNoSilence) {
  const std::vector<int16_t> s = SynthesizeMusicLoop();
  ASSERT_GT(s.size(), static_cast<size_t>(kMusicSampleRate * 4));
  // Across the loop point the wave moves no more than it does inside the loop.
  int maxStep = 0;
  int peak = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  }
  EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
  // The limit is 19660 + 1, sixty percent of full scale with one step for rounding.
  EXPECT_LE(peak, static_cast<int>(0.6 * 32767) + 1);
  EXPECT_GT(peak, 10000);
  // Takes the root mean square of each whole second; a shorter remainder is not measured. Summing
  // in double avoids overflow, as one squared sample can exceed a billion.
  for (size_t sec = 0; sec + kMusicSampleRate <= s.size(); sec += kMusicSampleRate) {
    double energy = 0;
    for (size_t i = sec; i < sec + kMusicSampleRate; ++i) energy += double(s[i]) * s[i];
    EXPECT_GT(std::sqrt(energy / kMusicSampleRate), 800) << "second " << sec / kMusicSampleRate;
  }
}

TEST(MusicLoop, TheShippedFileIsTheSynthesisersOutput) {
  std::ifstream in(VERAVOZ_SOURCE_DIR "/data/audio/music_loop.wav", std::ios::binary);
  ASSERT_TRUE(in) << "data/audio/music_loop.wav is missing: regenerate it with veravoz_make_music";
  const std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  const std::vector<uint8_t> made = EncodeWav(SynthesizeMusicLoop(), kMusicSampleRate);
  ASSERT_EQ(shipped.size(), made.size());
  ASSERT_TRUE(std::equal(made.begin(), made.begin() + 44, shipped.begin())) << "header";
  int worst = 0;
  for (size_t i = 44; i + 1 < made.size(); i += 2) {
    // Samples are stored low byte first. The cast restores the sign: bytes FF FF join to 65535 and
    // become -1.
    const int a = static_cast<int16_t>(made[i] | made[i + 1] << 8);
    const int b = static_cast<int16_t>(shipped[i] | shipped[i + 1] << 8);
    worst = std::max(worst, std::abs(a - b));
  }
  EXPECT_LE(worst, 2) << "the committed loop differs from what the code makes";
}

TEST(SliderPointer, MapsTheRectOntoTheRange) {
  Slider s;  // not in a scene: only its range is read
  s.minValue = 10;
  s.maxValue = 30;
  const Rect r{100, 50, 200, 40};
  struct Case {
    float x, value;
  };
  // At x = 150 the pointer is (150 - 100) / 200 = 0.25 along, giving 10 + 0.25 * 20 = 15.
  // Positions 50 and 400 lie outside the rect and clamp to the ends.
  const Case cases[] = {{100, 10}, {200, 20}, {300, 30}, {50, 10}, {400, 30}, {150, 15}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SliderValueAt(s, r, c.x), c.value) << c.x;
  EXPECT_FLOAT_EQ(SliderValueAt(s, Rect{100, 50, 0, 40}, 120), 10)
      << "an empty rect gives the minimum";
}

}  // namespace
}  // namespace vz::front
