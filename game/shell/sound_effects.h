// Sound effects behind the "Suoni" preference, and the settings' switch for them. Every
// effect is played through here, so the switch takes effect on the next one.
#pragma once

#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace vz {

namespace sfx {
inline constexpr std::string_view kTap = "sfx_tap";
inline constexpr std::string_view kClapperboard = "sfx_clapperboard";
inline constexpr std::string_view kRecordingDone = "sfx_recording_done";
inline constexpr std::string_view kCollect = "sfx_collect";
inline constexpr std::string_view kCoins = "sfx_coins";
inline constexpr std::string_view kPurchase = "sfx_purchase";
inline constexpr std::string_view kNoCoins = "sfx_no_coins";
inline constexpr std::string_view kRoomMove = "sfx_room_move";
inline constexpr std::string_view kUnlock = "sfx_unlock";

// The preference "Suoni": 0 (or missing) on, 1 off, as "Audio" is for the music.
bool On();
// Plays `clip` once, now, unless the sounds are off. Read at every call, so the switch takes
// effect at once. Makes no allocation once the source exists (Prepare).
void Play(std::string_view clip);
// The persistent "SoundEffects" source; every scene builder calls it, so no frame creates it.
void Prepare();
}  // namespace sfx

// The settings' "Sounds" switch: shows ON/OFF in the music switch's colours and flips the
// preference at once (no notice, no reload: effects start or stop with the next one).
// Project addition: The settings' switch for the sound effects.
class SoundsSwitch : public Component {
 public:
  VZ_COMPONENT(SoundsSwitch)
  Ref<Button> button;
  Ref<Text> caption;
  Color onColor, offColor;

  void OnEnable() override { Show(); }
  void Toggle();
  void Show();
};

}  // namespace vz
