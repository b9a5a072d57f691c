// The room's settings: the music switch with its notice, the camera sensitivity page, the
// one-time review reward, the bug report by mail, the outgoing links, the background music
// itself and the room's settings button. Every setting is a preference; the music and the
// sensitivity follow it the next time their objects are created.
#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "game/shell/panel_behaviours.h"

namespace vz {

class AudioSource;
class Button;
class JSON_LoadSaveSystem;
class TempVar_FromJsonClass;
class Text;

// The coins paid once for a review (from the settings or the prompt).
inline constexpr int32_t kReviewRewardCoins = 500;

// Pays the review reward into the mirror and writes it to the save file at once (the mirror is
// copied into the record first, so the coins are on disk as soon as "ReviewDone" says paid).
void PayReviewReward(TempVar_FromJsonClass& tempVar, JSON_LoadSaveSystem& saveSystem);

// The bug report's mail draft for `supportAddress`: subject and body URL-escaped, spaces as %20.
std::string BugReportMailAddress(std::string_view supportAddress);

class SettingsMainPanel : public Component {
 public:
  VZ_COMPONENT(SettingsMainPanel)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  Ref<GameObject> infoPanel;
  Color onButtonColor;
  Color offButtonColor;
  Ref<Button> disableMusicButton;
  Ref<Text> musicButtonText;
  Ref<GameObject> buttonColorImage;  // kept for the scene's look; the rules do not use it
  Ref<GameObject> panelSalvaImpostazioni;
  Ref<GameObject> panelAltreImpostazioni;
  Ref<GameObject> comeGiocarePanel;
  Ref<GameObject> moneteReviewText;

  void OnEnable() override;

  void MusicButton();
  void ReportViaEmail();
  void OpenPrivacyPolicy();
  void OpenInfoPanel();
  void OpenAltreImpostazioni();
  void LasciaUnaRecensioneButton();
  void ComeGiocareButton();

 private:
  void ApplyMusicState(bool on);
};

// Camera rotation sensitivity: "SensibilitaRotazione" 0 medium, 1 low, 2 high.
class AltreImpostazioniPanel : public Component {
 public:
  VZ_COMPONENT(AltreImpostazioniPanel)

  Ref<GameObject> bassaText, mediaText, altaText;
  Ref<Button> bassaBtn, mediaBtn, altaBtn;
  Ref<GameObject> riavviaPanel;

  void OnEnable() override;

  void SetBassaSensibility();
  void SetMediaSensibility();
  void SetAltaSensibility();

 private:
  void Choose(int value);
  void ShowChoice(int value);
};

// The background music. Its object survives scene changes and there is one at a time; a new
// one follows the "Audio" setting, a playing one is left alone by the switch.
class BackgroudMusicScript : public Component {
 public:
  VZ_COMPONENT(BackgroudMusicScript)

  static Ref<BackgroudMusicScript> backgroudMusicInstance;
  Ref<AudioSource> audioSource;

  void Awake() override;
};

class OpenPlayStoreOtherApp : public Component {
 public:
  VZ_COMPONENT(OpenPlayStoreOtherApp)
  void OpenPlayStore();  // the developer's page in the app store
};

// The room's settings button and panel.
class Room_UI : public Component {
 public:
  VZ_COMPONENT(Room_UI)

  Ref<GameObject> settingsPanel;
  Ref<GameObject> settingsButton;
  // The panel's slide: when set, closing plays its slide-out and waits for it to end.
  Ref<Open_Panel_Anim> settingsSlide;

  void OpenSettingsPanel();
  void CloseSettingsPanel();  // after 0.3 s (or the slide-out), so the panel's close can play

 private:
  Sequence CloseLater();
  bool closing_ = false;
};

// The music notice's reload control: only when the music was just switched on and none plays,
// so a new music object would start it.
// Project addition: The music notice's reload control, shown only when it would start music.
class MusicNoticeReload : public Component {
 public:
  VZ_COMPONENT(MusicNoticeReload)
  Ref<GameObject> reloadButton;
  void OnEnable() override;
};

}  // namespace vz
