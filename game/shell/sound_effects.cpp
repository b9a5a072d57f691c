// The effects' one audio source and the "Sounds" switch.
#include "game/shell/sound_effects.h"

#include "engine/render.h"
#include "game/state/pref_keys.h"
#include "platform/prefs.h"

namespace vz {

namespace sfx {
namespace {
Ref<AudioSource>& Source() {
  static Ref<AudioSource> source;
  return source;
}
}  // namespace

bool On() {
  return PlayerPrefs::GetInt(pref::Suoni) != 1;
}

void Prepare() {
  if (Source()) return;
  GameObject& go = GameObject::Create("SoundEffects");
  DontDestroyOnLoad(go);
  AudioSource& s = go.AddComponent<AudioSource>();
  s.SetVolume(0.8f);
  Source() = &s;
}

void Play(std::string_view clip) {
  if (clip.empty() || !On()) return;
  if (!Source()) Prepare();
  if (AudioSource* s = Source().Get()) s->PlayOneShot(clip);
}
}  // namespace sfx

void SoundsSwitch::Toggle() {
  PlayerPrefs::SetInt(pref::Suoni, sfx::On() ? 1 : 0);
  Show();
  sfx::Play(sfx::kTap);  // heard only when just switched on
}

void SoundsSwitch::Show() {
  const bool on = sfx::On();
  if (Text* t = caption.Get()) t->text = on ? "ON" : "OFF";
  if (Button* b = button.Get()) {
    // The tint over a white image, as the music switch shows its state.
    const Color c = on ? onColor : offColor;
    b->colors.normalColor = b->colors.highlightedColor = b->colors.pressedColor =
        b->colors.selectedColor = c;
  }
}

}  // namespace vz
