// AudioSource playback through SDL2_mixer: the window installs this as the engine's
// audio backend. Clips are data/audio/<clip>.wav (or .ogg); "music_loop" and the sound
// effects (front/sound_synth.h) are synthesised when their file is missing. Without an audio device everything stays silent.
// The device opens on a thread of its own: with no sound card that takes a tenth of a second
// or more, which the first frame should not wait for.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render.h"

namespace vz::front {

class AudioPlayer {
 public:
  AudioPlayer() = default;
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;
  ~AudioPlayer();

  using Clock = std::chrono::steady_clock;

  // Starts opening the device (after `delay`, for tests) and installs the engine backend at
  // once: sources that play before the device is ready start when it is. Without a device
  // (logged) the game runs on without sound.
  void Open(std::string audioDir, std::chrono::milliseconds delay = {});
  void Close();  // waits for an opening under way
  bool isOpen() const { return open_; }
#ifdef __EMSCRIPTEN__
  bool isPending() const { return static_cast<bool>(deferred_); }
  // Browsers give sound only after a tap: the page's device opens at the first one.
  void OpenAfterTap();
#else
  bool isPending() const { return opener_.joinable(); }
#endif
  // When the device became ready; empty while pending or without one.
  std::optional<Clock::time_point> readyAt() const { return readyAt_; }

  // Once per frame: finishes the opening once the thread is done, reports clips that
  // ended and follows volume and mute changes.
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

  void FinishOpening(bool log);
  void OnEvent(AudioSource& source, AudioSource::Event event, std::string_view clip);
  Mix_Chunk* Chunk(std::string_view clip);
  int FreeChannel() const;
  void Release(const AudioSource& source);

  bool open_ = false;
  bool backend_ = false;  // installed
  bool paused_ = false;
  std::string dir_;
  // The opening thread writes these, the main thread reads them once `opened_` is set.
  std::thread opener_;
  std::atomic<bool> opened_{false};
  std::string openError_;
  Clock::time_point openedAt_{};
  std::optional<Clock::time_point> readyAt_;
  std::vector<AudioSource*> waiting_;  // played while the device was opening
#ifdef __EMSCRIPTEN__
  std::function<void()> deferred_;  // the opening, waiting for the first tap
#endif
  std::unordered_map<std::string, Mix_Chunk*, Hash, std::equal_to<>> chunks_;
  std::array<AudioSource*, kChannels> owner_{};  // the looping/tracked source on each channel
};

}  // namespace vz::front
