// `AdMobV2` and `DisattivaButton_with_ADMOB`: the service's operations in the order every
// advertisement user calls them (make, request, load, subscribe; show only if loaded).
#include "game/services/advertising.h"

#include "engine/log.h"
#include "platform/settings.h"

namespace vz {

// ---- AdMobV2 ------------------------------------------------------------------------------

void AdMobV2::Start() {
  interstitialID = Settings::Get(Settings::kAdsInterstitial);
  RequestInterstitial();
  Ads::Initialize([] {});
}

void AdMobV2::RequestInterstitial() {
  Debug::Log("Avvio richiesta Interstitial");
  // One interstitial per load of the scene: once shown it stays spent, so a long stay in one
  // room sees at most one (a full-screen advertisement every few minutes drives players
  // away). Only a failed load is tried again later.
  interstitial_Ad = MakeLoadedAd<InterstitialAd>(interstitialID, *this,
                                                 {.closed = &AdMobV2::HandleShowEnded,
                                                  .failedToShow = &AdMobV2::HandleShowEnded,
                                                  .failedToLoad = &AdMobV2::HandleFailedToLoad});
}

void AdMobV2::ShowInterstitial() {
  if (!showInProgress_ && interstitial_Ad && interstitial_Ad->IsLoaded()) {
    // Set before Show, so that the handler for the end of the show finds it true whenever the
    // event comes.
    showInProgress_ = true;
    interstitial_Ad->Show();
  }
}

void AdMobV2::HandleShowEnded(const AdSender&, const AdEventArgs&) {
  if (!showInProgress_) return;
  showInProgress_ = false;
  spent_ = true;  // no new load until the scene loads again
}

void AdMobV2::HandleFailedToLoad(const AdSender&, const AdEventArgs& e) {
  Debug::LogWarning("Interstitial non caricato: " + e.message);
  if (retryPending_) return;
  retryPending_ = true;
  StartCoroutine(RetryLoad());
}

Sequence AdMobV2::RetryLoad() {
  co_await Wait{kAdReloadDelaySeconds};
  retryPending_ = false;
  if (!showInProgress_ && !spent_ && (!interstitial_Ad || !interstitial_Ad->IsLoaded()))
    RequestInterstitial();
}

// ---- DisattivaButton_with_ADMOB -----------------------------------------------------------

void DisattivaButton_with_ADMOB::Start() {
  Debug::Log("-");
}

void DisattivaButton_with_ADMOB::RewardGuardata() {
  MetodoAppoggio();
}

// Hides the reward button alone; unlike MetodoAppoggio, it leaves the close and confirmation
// buttons as they are.
void DisattivaButton_with_ADMOB::DisattivaRewardButton() {
  rewardButton->SetActive(false);
}

void DisattivaButton_with_ADMOB::MetodoAppoggio() {
  closePanelButton->SetActive(false);
  rewardButton->SetActive(false);
  fattoButton->SetActive(true);
}

}  // namespace vz
