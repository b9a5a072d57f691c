#include "front/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "front/music_synth.h"
#include "front/sprites.h"

namespace vz::front {
namespace {
int MixVolume(const AudioSource& s) {
  return s.mute
             ? 0
             : static_cast<int>(std::lround(std::clamp(s.volume(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioPlayer::~AudioPlayer() {
  Close();
}

bool AudioPlayer::Open(std::string audioDir) {
  Close();
  dir_ = std::move(audioDir);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("front: no audio (") + SDL_GetError() + "); playing silently");
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Debug::LogWarning(std::string("front: no audio device (") + Mix_GetError() +
                      "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
  AudioSource::SetBackend(
      [this](AudioSource& s, AudioSource::Event e, std::string_view clip) { OnEvent(s, e, clip); });
  return true;
}

void AudioPlayer::Close() {
  if (!open_) return;
  AudioSource::SetBackend({});
  Mix_HaltChannel(-1);
  owner_.fill(nullptr);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

Mix_Chunk* AudioPlayer::Chunk(std::string_view clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (!IsSafeSpriteId(clip)) {
    Debug::LogWarning("front: audio clip \"" + std::string(clip) + "\" is not a valid name");
  } else {
    for (const char* ext : {".wav", ".ogg"}) {
      const std::string path = dir_ + "/" + std::string(clip) + ext;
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
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (!chunk)
      Debug::LogWarning("front: audio clip \"" + std::string(clip) + "\" not found in " + dir_);
  }
  chunks_.emplace(std::string(clip), chunk);
  return chunk;
}

int AudioPlayer::FreeChannel() const {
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
  switch (e) {
    case AudioSource::Event::Play: {
      Release(s);
      Mix_Chunk* chunk = Chunk(clip.empty() ? std::string_view(s.clip) : clip);
      const int ch = FreeChannel();
      if (!chunk || ch < 0) return;
      if (Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0) < 0) return;
      Mix_Volume(ch, MixVolume(s));
      owner_[ch] = &s;
      break;
    }
    case AudioSource::Event::OneShot: {
      Mix_Chunk* chunk = Chunk(clip);
      const int ch = FreeChannel();
      if (!chunk || ch < 0) return;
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
  if (!open_) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    AudioSource* s = owner_[ch];
    if (!s) continue;
    if (!Mix_Playing(ch)) {
      owner_[ch] = nullptr;
      s->NotifyFinished();
    } else if (Mix_Volume(ch, -1) != MixVolume(*s)) {
      Mix_Volume(ch, MixVolume(*s));
    }
  }
}

void AudioPlayer::SetPaused(bool paused) {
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
