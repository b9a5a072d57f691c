// The game's own background music: a short chord-progression loop synthesised from
// sine partials, so no recording ships with the game. The committed
// data/audio/music_loop.wav is this function's output; the window falls back to
// synthesising it in memory when the file is missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz::front {

inline constexpr int kMusicSampleRate = 22050;

// Mono 16-bit PCM that loops seamlessly (note tails wrap round to the start).
std::vector<int16_t> SynthesizeMusicLoop(int sampleRate = kMusicSampleRate);

// The bytes of a plain RIFF/WAVE file, mono, 16-bit.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

// Plain RIFF/WAVE, mono, 16-bit. False with a reason in *error on failure.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
              std::string* error = nullptr);

}  // namespace vz::front
