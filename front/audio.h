// AudioSource playback through SDL2_mixer: the window installs this as the engine's
// audio backend. Clips are data/audio/<clip>.wav (or .ogg); "music_loop" is synthesised
// when its file is missing. Without an audio device everything stays silent.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render.h"

namespace vz::front {

class AudioPlayer {
 public:
  AudioPlayer() = default;
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;
  ~AudioPlayer();

  // Opens the device and installs the engine backend. False (logged) when there is no
  // device: the game runs on without sound.
  bool Open(std::string audioDir);
  void Close();
  bool isOpen() const { return open_; }

  // Once per frame: reports clips that ended and follows volume and mute changes.
  void Poll();
  void SetPaused(bool paused);

  int playingChannels() const;

 private:
  static constexpr int kChannels = 24;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };

  void OnEvent(AudioSource& source, AudioSource::Event event, std::string_view clip);
  Mix_Chunk* Chunk(std::string_view clip);
  int FreeChannel() const;
  void Release(const AudioSource& source);

  bool open_ = false;
  std::string dir_;
  std::unordered_map<std::string, Mix_Chunk*, Hash, std::equal_to<>> chunks_;
  std::array<AudioSource*, kChannels> owner_{};  // the looping/tracked source on each channel
};

}  // namespace vz::front
