// The doubling advertisements and the interstitial cadence of a vlip.
#include "game/production/result_doubling.h"

#include "engine/log.h"
#include "game/production/video_results.h"
#include "game/services/advertising.h"
#include "game/state/pref_keys.h"
#include "platform/ad_loading.h"
#include "platform/ads.h"
#include "platform/prefs.h"
#include "platform/settings.h"

namespace vz {

// Loads, shows and replaces rewarded advertisements, and counts vlips towards an interstitial. In
// both rewarded components Awake reads the unit id, Start uses it for the first request, and the
// advertisement's events come back to the handlers, which arrange the next load. The first
// component turns an earned reward into a flag for others to read, while `AdMob` calls the reward
// script at once. A failed load is tried again after a delay, with one retry pending at a time in
// each component.
void RewardADSVlipResultRaddoppia::Awake() {
  adUnitId = Settings::Get(Settings::kAdsRewardedVlipDouble);
}

void RewardADSVlipResultRaddoppia::Start() {
  RequestRewardVideo();
}

void RewardADSVlipResultRaddoppia::RequestRewardVideo() {
  wantToDuplicateVlipResults = false;
  LoadFreshAd();
}

void RewardADSVlipResultRaddoppia::LoadFreshAd() {
  Debug::Log("Effettuo richiesta per Reward video - risultati vlip");
  rewardADRaddoppiaVlipResult = MakeLoadedRewardedAd(
      adUnitId, *this,
      {.userEarnedReward = &RewardADSVlipResultRaddoppia::HandleUserEarnedReward,
       .closed = &RewardADSVlipResultRaddoppia::HandleRewardedAdClosed,
       .failedToShow = &RewardADSVlipResultRaddoppia::HandleRewardedAdFailedToShow,
       .failedToLoad = &RewardADSVlipResultRaddoppia::HandleRewardedAdFailedToLoad});
}

void RewardADSVlipResultRaddoppia::ShowAdVlipDoppieReward() {
  // A second press during a show is turned away here as well, under the same log line as an
  // advertisement that has not loaded.
  if (showInProgress_ || !rewardADRaddoppiaVlipResult || !rewardADRaddoppiaVlipResult->IsLoaded()) {
    Debug::Log("Reward video risultati vlip non ancora caricato");
    return;
  }
  // Set before Show, because ReloadAfterShow ignores end events while the flag is down: an event
  // raised from inside Show would otherwise load no replacement.
  showInProgress_ = true;
  rewardADRaddoppiaVlipResult->Show();
}

// Only a reward the player earned doubles the result: an advertisement closed early or one
// that could not be shown pays nothing.
void RewardADSVlipResultRaddoppia::HandleUserEarnedReward(const AdSender&, const AdEventArgs&) {
  Debug::Log("Ho terminato di guardare la pubblicità");
  wantToDuplicateVlipResults = true;
  ReloadAfterShow();
}

void RewardADSVlipResultRaddoppia::HandleRewardedAdClosed(const AdSender&, const AdEventArgs&) {
  ReloadAfterShow();
}

void RewardADSVlipResultRaddoppia::HandleRewardedAdFailedToShow(const AdSender&,
                                                                const AdEventArgs& e) {
  Debug::LogWarning("Reward video risultati vlip non mostrato: " + e.message);
  ReloadAfterShow();
}

void RewardADSVlipResultRaddoppia::HandleRewardedAdFailedToLoad(const AdSender&,
                                                                const AdEventArgs& e) {
  Debug::LogWarning("Reward video risultati vlip non caricato: " + e.message);
  // Further failures during the wait add no second coroutine; the pending one covers them.
  if (retryPending_) return;
  retryPending_ = true;
  StartCoroutine(RetryLoad());
}

// One fresh advertisement per show: the first end event (earned, closed or failed) loads it,
// the later ones of the same show find nothing to do.
void RewardADSVlipResultRaddoppia::ReloadAfterShow() {
  if (!showInProgress_) return;
  showInProgress_ = false;
  // Not RequestRewardVideo: that would clear the doubling request HandleUserEarnedReward has just
  // raised, before the result panel could read it.
  LoadFreshAd();
}

Sequence RewardADSVlipResultRaddoppia::RetryLoad() {
  co_await Wait{kAdReloadDelaySeconds};
  // Lowered before the load, so that if this attempt fails too, its handler can start the next
  // wait.
  retryPending_ = false;
  // Loading now would replace the advertisement being shown; ReloadAfterShow brings the fresh one
  // when that show ends.
  if (!showInProgress_) LoadFreshAd();
}

void Vlip_MostraInterstitial::CounterVlip() {
  counter = PlayerPrefs::GetInt(pref::VlipCounter);
  Debug::Log("valore counter: " + std::to_string(counter));
  // From a stored 0, three calls store 1, 2 and 3; the fourth reads 3, asks for the interstitial
  // and stores 0, so the cycle starts again.
  if (counter <= 2) {
    counter = counter + 1;
    PlayerPrefs::SetInt(pref::VlipCounter, counter);
  } else if (counter == 3) {
    Debug::Log("mostro l'interstial");
    adMob->ShowInterstitial();
    counter = 0;
    PlayerPrefs::SetInt(pref::VlipCounter, counter);
  }
  // Above 3: a stored count the game never writes; left as it is.
}

// ---- AdMob --------------------------------------------------------------------------------

void AdMob::Awake() {
  adRewardIDTest = Settings::Get(Settings::kAdsRewardedTest);
}

void AdMob::Start() {
  // The service is initialised before the first request; the request does not hang on the
  // completion callback, which is empty.
  Ads::Initialize([] {});
  RequestRewardVideo();
}

void AdMob::RequestRewardVideo() {
  videoReward = MakeLoadedRewardedAd(adRewardIDTest, *this,
                                     {.userEarnedReward = &AdMob::HandleUserEarnedReward,
                                      .closed = &AdMob::HandleRewardedAdClosed,
                                      .failedToShow = &AdMob::HandleRewardedAdFailedToShow,
                                      .failedToLoad = &AdMob::HandleRewardedAdFailedToLoad});
}

void AdMob::ShowRewardVideo() {
  // Without a loaded advertisement the press does nothing; null covers a press before the first
  // request.
  if (videoReward && videoReward->IsLoaded()) videoReward->Show();
}

void AdMob::HandleUserEarnedReward(const AdSender&, const AdEventArgs&) {
  RequestRewardVideo();
  rewardScript->RaddoppiaGuadagniReward();
  Debug::Log("AdMob script: raddoppio i reward");
}

void AdMob::HandleRewardedAdClosed(const AdSender&, const AdEventArgs&) {
  RequestRewardVideo();
}

void AdMob::HandleRewardedAdFailedToShow(const AdSender&, const AdEventArgs&) {
  RequestRewardVideo();
}

void AdMob::HandleRewardedAdFailedToLoad(const AdSender&, const AdEventArgs& e) {
  Debug::LogWarning("AdMob: reward video non caricato: " + e.message);
  if (retryPending_) return;
  retryPending_ = true;
  StartCoroutine(RetryLoad());
}

Sequence AdMob::RetryLoad() {
  co_await Wait{kAdReloadDelaySeconds};
  retryPending_ = false;
  // Another handler may have requested an advertisement during the wait; one that has loaded by
  // now is kept.
  if (!videoReward || !videoReward->IsLoaded()) RequestRewardVideo();
}

}  // namespace vz
