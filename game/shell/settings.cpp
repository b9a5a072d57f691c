// Settings panel, sensitivity page, background music, store links and the room's settings
// button. Addresses come from the settings file; pages open through the operating system.
#include "game/shell/settings.h"

#include <limits>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/catalog/saturating.h"
#include "game/shell/terms_panels.h"
#include "game/state/payments.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/os.h"
#include "platform/prefs.h"
#include "platform/settings.h"

namespace vz {

namespace {

// The sensitivity values as stored.
constexpr int kSensibilitaMedia = 0;
// The numbers do not follow the strength: low is 1 and medium 0. They are stored in the
// preferences, so renumbering would change choices already saved.
constexpr int kSensibilitaBassa = 1;
// Must stay the largest value, as ShowChoice uses medium and high as the ends of its valid range.
constexpr int kSensibilitaAlta = 2;

}  // namespace

void PayReviewReward(TempVar_FromJsonClass& tempVar, JSON_LoadSaveSystem& saveSystem) {
  // Paid once in the life of a save, whatever "ReviewDone" said when the process last died.
  if (Payments::ReviewPaid()) {
    Debug::LogWarning("ricompensa recensione già pagata");
    return;
  }
  // Marked before the coins are added, so a later call stops at the check above.
  Payments::MarkReviewPaid();
  tempVar.coinsTemp = AddSaturated(tempVar.coinsTemp, kReviewRewardCoins);
  if (saveSystem.playerData) tempVar.CopyToRecord(*saveSystem.playerData);
  saveSystem.SaveToJson();
}

std::string BugReportMailAddress(std::string_view supportAddress) {
  // The escaped text has a '+' for each space, which a mail program may show as a plus sign.
  // "Report BUG" becomes "Report+BUG" and then "Report%20BUG".
  auto escape = [](std::string_view text) {
    std::string escaped = OS::EscapeURL(text);
    std::string out;
    for (char c : escaped) {
      if (c == '+')
        out += "%20";
      else
        out += c;
    }
    return out;
  };
  return "mailto:" + std::string(supportAddress) + "?subject=" + escape("Report BUG") +
         "&body=" + escape("I found this bug in Veravoz IDLE: \r\n");
}

// ---- SettingsMainPanel -------------------------------------------------------------------

void SettingsMainPanel::OnEnable() {
  moneteReviewText->SetActive(PlayerPrefs::GetInt(pref::ReviewDone) == 0);
  // The preference is the reverse of the switch: 0 means music on, 1 means off. Any other value
  // leaves the button as the scene set it.
  const int32_t audio = PlayerPrefs::GetInt(pref::Audio);
  if (audio == 1)
    ApplyMusicState(false);
  else if (audio == 0)
    ApplyMusicState(true);
}

// Changes only the button and the preference; music that is playing is not started or stopped
// here. All four colour states get the same colour, so hovering, pressing or selecting does not
// hide whether the switch is on.
void SettingsMainPanel::ApplyMusicState(bool on) {
  Button& button = *disableMusicButton;
  const Color color = on ? onButtonColor : offButtonColor;
  button.colors.normalColor = color;
  button.colors.highlightedColor = color;
  button.colors.pressedColor = color;
  button.colors.selectedColor = color;
  PlayerPrefs::SetInt(pref::Audio, on ? 0 : 1);
  musicButtonText->text = on ? "ON" : "OFF";
}

void SettingsMainPanel::MusicButton() {
  panelSalvaImpostazioni->SetActive(true);
  const int32_t audio = PlayerPrefs::GetInt(pref::Audio);
  // The same tests as in OnEnable with the opposite arguments, which makes this a toggle: a stored
  // 1 (off) passes true and stores 0.
  if (audio == 1)
    ApplyMusicState(true);
  else if (audio == 0)
    ApplyMusicState(false);
}

void SettingsMainPanel::ReportViaEmail() {
  const std::string& support = Settings::Get(Settings::kSupportMail);
  // Without an address the mail draft would have no recipient, so the tap only logs an error.
  if (support.empty()) {
    Debug::LogError("nessun indirizzo di assistenza nelle impostazioni (" +
                    std::string(Settings::kSupportMail) + ")");
    return;
  }
  OS::OpenURL(BugReportMailAddress(support));
}

void SettingsMainPanel::OpenPrivacyPolicy() {
  OpenSettingsPage(Settings::kPrivacyPolicyPage);
}

void SettingsMainPanel::OpenInfoPanel() {
  infoPanel->SetActive(true);
}

void SettingsMainPanel::OpenAltreImpostazioni() {
  panelAltreImpostazioni->SetActive(true);
}

void SettingsMainPanel::LasciaUnaRecensioneButton() {
  // The store page opens at every tap; only the reward below depends on the flag.
  OpenSettingsPage(Settings::kGameStorePage);
  if (PlayerPrefs::GetInt(pref::ReviewDone) != 0) return;
  // The flag decides whether this button offers the reward. PayReviewReward keeps its own record
  // as well, so resetting the flag alone does not pay twice.
  PlayerPrefs::SetInt(pref::ReviewDone, 1);
  PayReviewReward(*tempVar, *loadSaveSystem);
  moneteReviewText->SetActive(false);
}

void SettingsMainPanel::ComeGiocareButton() {
  comeGiocarePanel->SetActive(true);
}

// ---- AltreImpostazioniPanel --------------------------------------------------------------

void AltreImpostazioniPanel::OnEnable() {
  // Calls ShowChoice and not Choose, so opening the page neither stores a value nor brings up
  // riavviaPanel.
  ShowChoice(PlayerPrefs::GetInt(pref::SensibilitaRotazione));
}

void AltreImpostazioniPanel::SetBassaSensibility() {
  Choose(kSensibilitaBassa);
}

void AltreImpostazioniPanel::SetMediaSensibility() {
  Choose(kSensibilitaMedia);
}

void AltreImpostazioniPanel::SetAltaSensibility() {
  Choose(kSensibilitaAlta);
}

void AltreImpostazioniPanel::Choose(int value) {
  riavviaPanel->SetActive(true);
  PlayerPrefs::SetInt(pref::SensibilitaRotazione, value);
  ShowChoice(value);
}

void AltreImpostazioniPanel::ShowChoice(int value) {
  // An unknown stored value leaves labels and buttons as they are, instead of hiding all three
  // labels.
  if (value < kSensibilitaMedia || value > kSensibilitaAlta) return;
  bassaText->SetActive(value == kSensibilitaBassa);
  mediaText->SetActive(value == kSensibilitaMedia);
  altaText->SetActive(value == kSensibilitaAlta);
  // The current choice cannot be tapped again. With value 1, bassaBtn is off and the other two are
  // on; a ChoiceMark on such a button reads the same state to show its mark.
  bassaBtn->interactable = value != kSensibilitaBassa;
  mediaBtn->interactable = value != kSensibilitaMedia;
  altaBtn->interactable = value != kSensibilitaAlta;
}

// ---- BackgroudMusicScript ----------------------------------------------------------------

Ref<BackgroudMusicScript> BackgroudMusicScript::backgroudMusicInstance;

void BackgroudMusicScript::Awake() {
  // The first object survives scene changes, so coming back to a scene that contains one creates a
  // second, which removes itself here and leaves the music uninterrupted.
  if (backgroudMusicInstance) {
    Destroy(gameObject());
    return;
  }
  backgroudMusicInstance = this;
  DontDestroyOnLoad(gameObject());
  const int32_t audio = PlayerPrefs::GetInt(pref::Audio);
  if (audio == 0) {
    audioSource->Play();
  } else if (audio == 1) {
    audioSource->Stop();
    // With music off the object does not stay. The static Ref then reads as null, so an object
    // created later can take its place.
    Destroy(gameObject());
  }
}

// ---- OpenPlayStoreOtherApp ---------------------------------------------------------------

void OpenPlayStoreOtherApp::OpenPlayStore() {
  OpenSettingsPage(Settings::kDeveloperStorePage);
}

// ---- Room_UI -----------------------------------------------------------------------------

void Room_UI::OpenSettingsPanel() {
  settingsPanel->SetActive(true);
  settingsButton->SetActive(false);
}

void Room_UI::CloseSettingsPanel() {
  if (closing_) return;  // a second tap while it slides away
  closing_ = true;
  StartCoroutine(CloseLater());
}

Sequence Room_UI::CloseLater() {
  Open_Panel_Anim* slide = settingsSlide.Get();
  // The slide is used only on a panel that is showing; otherwise the fixed 0.3 s wait applies.
  if (slide && settingsPanel && settingsPanel->activeInHierarchy()) {
    slide->ClosePanel();
    co_await Wait{kPanelSlideOutSeconds};
  } else {
    co_await Wait{0.3f};
  }
  // Cleared only after the wait, so CloseSettingsPanel cannot start a second close in the
  // meantime.
  closing_ = false;
  settingsPanel->SetActive(false);
  settingsButton->SetActive(true);
}

void MusicNoticeReload::OnEnable() {
  // Both conditions mirror BackgroudMusicScript::Awake: a new object plays only when the
  // preference is 0, and removes itself when another instance exists.
  const bool wouldStart =
      PlayerPrefs::GetInt(pref::Audio) == 0 && !BackgroudMusicScript::backgroudMusicInstance;
  reloadButton->SetActive(wouldStart);
}

}  // namespace vz
