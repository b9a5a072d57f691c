// The terms and how-to-play panels of the first screen; pages open through the OS with the
// addresses of the settings.
#include "game/shell/terms_panels.h"

#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/time.h"
#include "game/shell/tips_language.h"
#include "game/state/pref_keys.h"
#include "platform/os.h"
#include "platform/prefs.h"
#include "platform/settings.h"

namespace vz {

// Buttons here either store a preference flag and swap panels, or pass a settings key to
// OpenSettingsPage, which looks the address up and hands it to the OS. Nothing comes back from
// that call; LinkFailedNotice learns of a failed link by polling the OS in its LateUpdate.
void OpenSettingsPage(std::string_view settingsKey) {
  const std::string& url = Settings::Get(settingsKey);
  if (url.empty()) {
    Debug::LogError("nessun indirizzo nelle impostazioni per " + std::string(settingsKey));
    return;
  }
  OS::OpenURL(url);
}

void LinkFailedNotice::LateUpdate() {
  if (std::optional<std::string> url = OS::TakeFailedLink()) {
    message->Bind({}, "LinkNonAperto", "\n" + *url);
    notice->SetActive(true);
    // A failure that arrives while the notice is up replaces the message and starts the six
    // seconds again.
    shownAt_ = Time::time();
    return;
  }
  // A negative shownAt_ means no notice is being timed. One shown at 10.0 closes on the first
  // frame at or after 16.0.
  if (shownAt_ >= 0 && Time::time() - shownAt_ >= kShownSeconds) Close();
}

void LinkFailedNotice::Close() {
  shownAt_ = -1;
  if (GameObject* n = notice.Get()) n->SetActive(false);
}

void TerminiEcondizioniPanel::TerminiAccettati() {
  PlayerPrefs::SetInt(pref::TermsAccettati, 1);
  termPanel->SetActive(false);
  comeGiocarePanel->SetActive(true);
}

void TerminiEcondizioniPanel::ApriUrlTerminiCondizioni() {
  OpenSettingsPage(Settings::kTermsPage);
}

void TerminiEcondizioniPanel::ApriPrivacyPolicy() {
  OpenSettingsPage(Settings::kPrivacyPolicyPage);
}

void ComeGiocareScript::ApriVideoTutorial() {
  OpenSettingsPage(Settings::kVideoChannel);
}

void ComeGiocareScript::FattoButton() {
  PlayerPrefs::SetInt(pref::TutorialDone, 1);
  gameObject().SetActive(false);
}

}  // namespace vz
