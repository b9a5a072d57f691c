// Review prompt counter, reward and buttons.
#include "game/shell/review_prompt.h"

#include "game/shell/settings.h"
#include "game/shell/terms_panels.h"
#include "game/state/pref_keys.h"
#include "platform/prefs.h"
#include "platform/settings.h"

namespace vz {

// Asks for a review on the strength of two stored preferences and handles the answers. Start
// checks them through CheckReview, and EncreaseReviewCounter moves the counter on. Reviewing or
// refusing for good sets ReviewDone, which stops both; postponing only hides the panel.
void ReviewPanelMainController::Start() {
  CheckReview();
}

void ReviewPanelMainController::CheckReview() {
  if (PlayerPrefs::GetInt(pref::ReviewDone) == 0 &&
      PlayerPrefs::GetInt(pref::ReviewCounter) == kReviewCounterPrompt)
    reviewMainPanel->SetActive(true);
}

void ReviewPanelMainController::EncreaseReviewCounter() {
  if (PlayerPrefs::GetInt(pref::ReviewDone) != 0) return;
  const int32_t counter = PlayerPrefs::GetInt(pref::ReviewCounter);
  // 9 becomes 10 and the next check shows the prompt; 41 becomes 0. Once past 10, the counter
  // needs a full round of 42 steps to prompt again.
  localCounterReview = counter < kReviewCounterMax ? counter + 1 : 0;
  PlayerPrefs::SetInt(pref::ReviewCounter, localCounterReview);
}

void ReviewPanelMainController::LasciaUnaRecensione() {
  // Set before paying, so the settings' review button finds the reward taken.
  PlayerPrefs::SetInt(pref::ReviewDone, 1);
  PayReviewReward(*tempVar, *loadSaveSystem);
  reviewMainPanel->SetActive(false);
  OpenSettingsPage(Settings::kGameStorePage);
  StartCoroutine(ShowCoinsReceived());
}

Sequence ReviewPanelMainController::ShowCoinsReceived() {
  co_await Wait{1};
  moneteRicevutePanel->SetActive(true);
}

void ReviewPanelMainController::NonChiederePiu() {
  PlayerPrefs::SetInt(pref::ReviewDone, 1);
  reviewMainPanel->SetActive(false);
}

void ReviewPanelMainController::PiuTardi() {
  reviewMainPanel->SetActive(false);
}

void ReviewPanelMainController::ChiudiPanelMoneteRicevuteReview() {
  moneteRicevutePanel->SetActive(false);
}

}  // namespace vz
