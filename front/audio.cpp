/*
 * Plays engine audio sources through SDL2_mixer channels, with the device opened away from the
 * main flow. Open starts the opening and installs a backend callback, so source events reach
 * OnEvent at once; until the device is ready, OnEvent only keeps a waiting list. Poll, or the
 * first tap in a browser, runs FinishOpening, which starts the waiting sources. From then on the
 * owner table links a channel to the source it plays, and Poll uses it to report endings and
 * follow volume. Close undoes all of this and also runs before a reopening and on destruction.
 */
#include "front/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "front/music_synth.h"
#include "front/sound_library.h"
#include "front/sound_synth.h"
#include "front/sprites.h"

namespace vz::front {
namespace {
// Maps the source's volume to the mixer's integer scale, so 0.5 becomes 64 of 128. Values outside
// 0 to 1 are clamped first, and mute wins over any volume.
int MixVolume(const AudioSource& s) {
  return s.mute
             ? 0
             : static_cast<int>(std::lround(std::clamp(s.volume(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioPlayer::~AudioPlayer() {
  Close();
}

void AudioPlayer::Open(std::string audioDir, std::chrono::milliseconds delay) {
  // Joins an opening thread left from an earlier call; assigning to a std::thread that is still
  // joinable would end the program.
  Close();
  dir_ = std::move(audioDir);
  paused_ = false;
  opened_.store(false);
  auto open = [this, delay] {
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    std::string error;
    QuietSoundLibrary();  // no sound card: the game's one log line, not ALSA's eight
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("front: no audio (") + SDL_GetError() + "); playing silently";
    } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      error = std::string("front: no audio device (") + Mix_GetError() + "); playing silently";
      // Undoes the successful init above, because Close returns early when the device never opened
      // and would not balance it.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      Mix_AllocateChannels(kChannels);
    }
    openError_ = std::move(error);
    SDL_TLSCleanup();  // SDL's per-thread error text: this thread is not one of SDL's own
    openedAt_ = Clock::now();
    // The release store comes last and pairs with the acquire load in Poll, so the error text and
    // the time are visible once the flag is seen.
    opened_.store(true, std::memory_order_release);
  };
#ifndef __EMSCRIPTEN__
  opener_ = std::thread(open);
#endif
  backend_ = true;
  // The callback captures this, so Close has to remove it before the player is destroyed.
  AudioSource::SetBackend(
      [this](AudioSource& s, AudioSource::Event e, std::string_view clip) { OnEvent(s, e, clip); });
#ifdef __EMSCRIPTEN__
  // No threads in the page, and opening is quick there; but a page has no sound before the
  // player's first tap, so the device waits for it (OpenAfterTap) and what plays meanwhile
  // starts then.
  deferred_ = open;
#endif
}

#ifdef __EMSCRIPTEN__
void AudioPlayer::OpenAfterTap() {
  if (!deferred_) return;
  const std::function<void()> open = std::move(deferred_);
  deferred_ = nullptr;
  open();
  FinishOpening(true);
  Debug::Log(open_ ? "front: sound device opened at the first tap"
                   : "front: no sound device at the first tap");
}
#endif

void AudioPlayer::FinishOpening(bool log) {
  if (opener_.joinable()) opener_.join();
  if (!openError_.empty()) {
    if (log) Debug::LogWarning(openError_);
    // Without a device the callback is removed, so sources stop reporting here and the waiting
    // list can be dropped.
    AudioSource::SetBackend({});
    backend_ = false;
    waiting_.clear();
    return;
  }
  // Must be set before the waiting sources are replayed below, or OnEvent would put them back on
  // the waiting list instead of playing them.
  open_ = true;
  readyAt_ = openedAt_;
  // The effects are made now, so the first tap that plays one neither reads nor allocates.
  for (std::string_view effect : kEffectClips) Chunk(effect);
  // What started playing meanwhile starts now; a clip that was stopped or is gone was
  // taken off the list.
  std::vector<AudioSource*> waiting;
  waiting.swap(waiting_);
  for (AudioSource* s : waiting)
    if (s->isPlaying()) OnEvent(*s, AudioSource::Event::Play, s->clip);
  // Comes after the waiting sources have started, since pausing acts on channels already in use.
  if (paused_) Mix_Pause(-1);
}

void AudioPlayer::Close() {
#ifdef __EMSCRIPTEN__
  deferred_ = nullptr;
#endif
  // Even an opening that nobody wants any more is completed, so that a device it did open is
  // closed by the steps below.
  if (opener_.joinable()) FinishOpening(false);
  if (backend_) AudioSource::SetBackend({});
  backend_ = false;
  waiting_.clear();
  readyAt_.reset();
  if (!open_) return;
  // Channels are halted before their chunks are freed, and chunks are freed before the mixer
  // closes.
  Mix_HaltChannel(-1);
  owner_.fill(nullptr);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

// Finds a clip in the cache, then as a .wav or .ogg file, then by synthesis for the music loop and
// known effects. The result is cached even when null, so a missing clip is searched for and warned
// about only once.
Mix_Chunk* AudioPlayer::Chunk(std::string_view clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (!IsSafeSpriteId(clip)) {
    Debug::LogWarning("front: audio clip \"" + std::string(clip) + "\" is not a valid name");
  } else {
    for (const char* ext : {".wav", ".ogg"}) {
      const std::string path = dir_ + "/" + std::string(clip) + ext;
      // The probe tells a missing file, which is passed over quietly, from one that exists but
      // fails to load, which is logged. The first existing file ends the search, so .wav wins over
      // .ogg.
      if (SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb")) {
        SDL_RWclose(probe);
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk)
          Debug::LogWarning("front: cannot read audio clip " + path + ": " + Mix_GetError());
        break;
      }
    }
    if (!chunk && clip == "music_loop") {
      const std::vector<uint8_t> wav = EncodeWav(SynthesizeMusicLoop(), kMusicSampleRate);
      // SDL reads straight from the vector without copying it, so the vector has to live until
      // loading returns; the final 1 makes the mixer free the stream.
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (!chunk && IsEffectClip(clip)) {
      const std::vector<uint8_t> wav = EncodeWav(SynthesizeEffect(clip), kEffectSampleRate);
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (!chunk)
      Debug::LogWarning("front: audio clip \"" + std::string(clip) + "\" not found in " + dir_);
  }
  chunks_.emplace(std::string(clip), chunk);
  return chunk;
}

int AudioPlayer::FreeChannel() const {
  // A channel whose clip has ended still counts as taken while it has an owner, so its ending can
  // be reported by Poll before reuse.
  for (int ch = 0; ch < kChannels; ++ch)
    if (!owner_[ch] && !Mix_Playing(ch)) return ch;
  return -1;
}

void AudioPlayer::Release(const AudioSource& s) {
  for (int ch = 0; ch < kChannels; ++ch)
    if (owner_[ch] == &s) {
      owner_[ch] = nullptr;
      Mix_HaltChannel(ch);
    }
}

void AudioPlayer::OnEvent(AudioSource& s, AudioSource::Event e, std::string_view clip) {
  if (!open_) {
    // Still opening: remember what plays, forget what stops; one-shots are moments past.
    const auto it = std::find(waiting_.begin(), waiting_.end(), &s);
    // A source is listed once however often it plays, so it starts a single time when the device
    // is ready.
    if (e == AudioSource::Event::Play && it == waiting_.end()) waiting_.push_back(&s);
    if ((e == AudioSource::Event::Stop || e == AudioSource::Event::Gone) && it != waiting_.end())
      waiting_.erase(it);
    return;
  }
  switch (e) {
    case AudioSource::Event::Play: {
      // Frees the source's earlier channel first, so playing again restarts the sound and a source
      // never owns two channels.
      Release(s);
      Mix_Chunk* chunk = Chunk(clip.empty() ? std::string_view(s.clip) : clip);
      const int ch = FreeChannel();
      if (!chunk || ch < 0) return;
      if (Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0) < 0) return;
      Mix_Volume(ch, MixVolume(s));
      // Ownership is recorded only after playback began; the failed paths above leave the channel
      // free.
      owner_[ch] = &s;
      break;
    }
    case AudioSource::Event::OneShot: {
      Mix_Chunk* chunk = Chunk(clip);
      const int ch = FreeChannel();
      if (!chunk || ch < 0) return;
      // No owner is recorded, so a one-shot keeps its starting volume, is not cut by Stop and
      // sends no finish notice.
      if (Mix_PlayChannel(ch, chunk, 0) >= 0) Mix_Volume(ch, MixVolume(s));
      break;
    }
    case AudioSource::Event::Stop:
    case AudioSource::Event::Gone:
      Release(s);
      break;
    case AudioSource::Event::Volume:
      for (int ch = 0; ch < kChannels; ++ch)
        if (owner_[ch] == &s) Mix_Volume(ch, MixVolume(s));
      break;
  }
}

void AudioPlayer::Poll() {
  if (opener_.joinable() && opened_.load(std::memory_order_acquire)) FinishOpening(true);
  if (!open_) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    AudioSource* s = owner_[ch];
    if (!s) continue;
    if (!Mix_Playing(ch)) {
      // Cleared before the notice, so a source that plays again from within it finds this channel
      // free and its new ownership is not wiped.
      owner_[ch] = nullptr;
      s->NotifyFinished();
    } else if (Mix_Volume(ch, -1) != MixVolume(*s)) {
      Mix_Volume(ch, MixVolume(*s));
    }
  }
}

void AudioPlayer::SetPaused(bool paused) {
  // Remembered even before the device is open; FinishOpening applies it then.
  paused_ = paused;
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

int AudioPlayer::playingChannels() const {
  return open_ ? Mix_Playing(-1) : 0;
}

}  // namespace vz::front
