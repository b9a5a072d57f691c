// The game's short sound effects, synthesised like the music loop so no recording ships with
// the game: the audio player makes each one in memory when data/audio holds no file of its name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vz::front {

inline constexpr int kEffectSampleRate = 22050;

inline constexpr std::array<std::string_view, 9> kEffectClips = {
    "sfx_tap",      "sfx_clapperboard", "sfx_recording_done", "sfx_collect", "sfx_coins",
    "sfx_purchase", "sfx_no_coins",     "sfx_room_move",      "sfx_unlock"};

bool IsEffectClip(std::string_view clip);

// Mono 16-bit PCM of the effect `clip` (one of kEffectClips); empty for any other name.
std::vector<int16_t> SynthesizeEffect(std::string_view clip, int sampleRate = kEffectSampleRate);

}  // namespace vz::front
