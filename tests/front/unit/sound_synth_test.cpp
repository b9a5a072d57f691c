// The sound effects the game makes for itself: every one is short, loud enough under the
// music's headroom, starts and ends silent (no click) and differs from the others.
#include "front/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace vz::front {
namespace {

TEST(SoundEffects, EachIsShortAudibleAndClickFree) {
  std::set<std::vector<int16_t>> distinct;
  for (std::string_view clip : kEffectClips) {
    SCOPED_TRACE(std::string(clip));
    const std::vector<int16_t> s = SynthesizeEffect(clip);
    ASSERT_GT(s.size(), static_cast<size_t>(kEffectSampleRate / 20));  // at least 50 ms
    EXPECT_LE(s.size(), static_cast<size_t>(kEffectSampleRate * 3 / 2));
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 15000);
    EXPECT_LE(peak, static_cast<int>(0.7 * 32767) + 1);
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 600) << "ends in silence";
    EXPECT_LT(std::abs(static_cast<int>(s.front())), 600) << "starts from silence";
    distinct.insert(s);
    EXPECT_TRUE(IsEffectClip(clip));
  }
  EXPECT_EQ(distinct.size(), kEffectClips.size());
}

TEST(SoundEffects, OtherNamesMakeNothing) {
  for (std::string_view clip : {"", "music_loop", "sfx_", "sfx_tap2", "SFX_TAP"}) {
    EXPECT_TRUE(SynthesizeEffect(clip).empty()) << clip;
    EXPECT_FALSE(IsEffectClip(clip)) << clip;
  }
  EXPECT_TRUE(SynthesizeEffect("sfx_tap", 0).empty());
}

TEST(SoundEffects, AreTheSameOnEveryRun) {
  for (std::string_view clip : kEffectClips)
    EXPECT_EQ(SynthesizeEffect(clip), SynthesizeEffect(clip));
}

}  // namespace
}  // namespace vz::front
