// Extra coins for a watched advertisement. The advertisement's events only set a flag; the panel
// pays in its after-frame step on the main thread.
#include "game/income/extra_coins.h"

#include <cmath>
#include <limits>

#include "engine/log.h"
#include "game/catalog/saturating.h"
#include "game/flow/amount_format.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/ad_loading.h"
#include "platform/localization.h"
#include "platform/random.h"
#include "platform/settings.h"

namespace vz {

// Works in whole hundreds of followers: the integer division drops the remainder before the
// multiplier applies. With 250 followers and a multiplier of 3 that is 2 x 12 x 3 = 72, the same
// as for 200. From 0 to 99 followers the product is 0, so the fixed 50 is offered instead.
float ExtraCoinsOffer(int32_t followers, float randValue) {
  const float amount = static_cast<float>(followers / 100) * 12.0f * randValue;
  const float floored = std::floor(amount);
  return floored == 0 ? 50.0f : floored;
}

int32_t AddCoinsSaturating(int32_t coins, int64_t add) {
  return AddSaturated(coins, add);
}

// ---- MoneteExtraAdReward ------------------------------------------------------------------

void MoneteExtraAdReward::Awake() {
  extraCoinsAdUnitId = Settings::Get(Settings::kAdsRewardedExtraCoins);
}

void MoneteExtraAdReward::Start() {
  RequestExtraCoinsRewardVideo();
}

// Replaces the held advertisement with a newly requested one and clears the earned flag, so a
// caller that must not lose a reward still waiting for payment has to put the flag back
// afterwards.
void MoneteExtraAdReward::RequestExtraCoinsRewardVideo() {
  playerWantExtraCoins = false;
  Debug::Log("effettuo una richiesta per il reward video");
  // A show or a load that failed would leave the watch button dead until the panel closes.
  videoRewardExtraCoins =
      MakeLoadedRewardedAd(extraCoinsAdUnitId, *this,
                           {.userEarnedReward = &MoneteExtraAdReward::HandleUserEarnedReward,
                            .failedToShow = &MoneteExtraAdReward::HandleFailedToShow,
                            .failedToLoad = &MoneteExtraAdReward::HandleFailedToLoad});
}

void MoneteExtraAdReward::ShowRewardVideoExtraCoins() {
  if (videoRewardExtraCoins && videoRewardExtraCoins->IsLoaded()) videoRewardExtraCoins->Show();
}

// Pays nothing itself: the flag stays up until the next request, and the panel's LateUpdate turns
// it into coins.
void MoneteExtraAdReward::HandleUserEarnedReward(const AdSender&, const AdEventArgs&) {
  Debug::Log("Hai riscosso le monete extra...");
  playerWantExtraCoins = true;
}

void MoneteExtraAdReward::HandleFailedToShow(const AdSender&, const AdEventArgs& e) {
  Debug::LogWarning("Reward video monete extra non mostrato: " + e.message);
  // The request below clears the flag; keeping its value lets a reward already earned but not yet
  // paid survive the reload.
  const bool wanted = playerWantExtraCoins;
  RequestExtraCoinsRewardVideo();
  playerWantExtraCoins = wanted;
}

void MoneteExtraAdReward::HandleFailedToLoad(const AdSender&, const AdEventArgs& e) {
  Debug::LogWarning("Reward video monete extra non caricato: " + e.message);
  // One retry waits at a time, so further failures during the delay do not start more coroutines.
  if (retryPending_) return;
  retryPending_ = true;
  StartCoroutine(RetryLoad());
}

Sequence MoneteExtraAdReward::RetryLoad() {
  co_await Wait{kAdReloadDelaySeconds};
  // Lowered before the new request, so that a failure of that load can schedule the next retry.
  retryPending_ = false;
  // Closing the panel also requests an advertisement, so one may have loaded during the wait; it
  // is then kept.
  if (!videoRewardExtraCoins || !videoRewardExtraCoins->IsLoaded()) {
    const bool wanted = playerWantExtraCoins;
    RequestExtraCoinsRewardVideo();
    playerWantExtraCoins = wanted;
  }
}

// ---- ScriptGeneraCoinsExtra ---------------------------------------------------------------

void ScriptGeneraCoinsExtra::ResetPanel() {
  titleText->text = Localization::Get("MoneteInsufficientiTitle");
  bodyText->text = Localization::Get("NonHaiAbbastanzaMoneteBody");
  moneteDaRicevereTextGameObj->SetActive(true);
  okayButton->SetActive(false);
  closePanelButton->SetActive(true);
}

void ScriptGeneraCoinsExtra::OnEnable() {
  ResetPanel();
  Debug::Log("On enable, riattivo il button per le ADS");
  guardaVideoButton->SetActive(true);
  earned = false;
  // Matches neither 0 nor 1, so the first LateUpdate of each opening logs the flag.
  loggedFlag_ = -1;
  randValue = static_cast<float>(Random::Range(2, 5));
  percentRoom = static_cast<float>(tempVar->roomLevelTemp);
  coins = ExtraCoinsOffer(tempVar->followersTemp, randValue);
  moneteValueText->text =
      Localization::Get("Riceverai") + FloatDefaultText(coins) + " " + Localization::Get("Monete");
}

void ScriptGeneraCoinsExtra::LateUpdate() {
  const bool want = moneteExtraClass->playerWantExtraCoins;
  // Logged when it changes, not on every frame the panel stays open.
  if (loggedFlag_ != static_cast<int>(want)) {
    loggedFlag_ = static_cast<int>(want);
    Debug::Log(std::string("valore bool adReward: ") + (want ? "True" : "False"));
  }
  // The flag stays true after the payment, so `earned` is what stops the same reward from paying
  // again on every later frame.
  if (want && !earned) {
    Debug::Log("earned = false, sono nell'if");
    SaveExtraCoins();
    earned = true;
  }
}

// Has no guard against a second call: each call adds `coins` again, and LateUpdate's `earned`
// check keeps it to one per opening.
void ScriptGeneraCoinsExtra::SaveExtraCoins() {
  titleText->text = Localization::Get("MoneteRicevuteTitle");
  bodyText->text = Localization::Get("MoneteRicevuteBody") + " " + FloatDefaultText(coins) + " " +
                   Localization::Get("Monete");
  moneteDaRicevereTextGameObj->SetActive(false);
  okayButton->SetActive(true);
  closePanelButton->SetActive(false);
  Debug::Log("salvo le " + FloatDefaultText(coins) + " sulle TempVar");
  guardaVideoButton->SetActive(false);
  // The offer is already a whole number, so the cast drops no fraction. A balance of 2147483600
  // plus 72 stops at 2147483647.
  tempVar->coinsTemp = AddCoinsSaturating(tempVar->coinsTemp, static_cast<int64_t>(coins));
  // Into this very save: the mirror reaches the record only at the end of the frame otherwise.
  tempVar->CopyToRecord(*loadSaveSystem->playerData);
  loadSaveSystem->SaveToJson();
}

void ScriptGeneraCoinsExtra::OnDisable() {
  // Also lowers the earned flag; left up, it would make the next opening pay at once, since
  // OnEnable resets `earned`.
  moneteExtraClass->RequestExtraCoinsRewardVideo();
  ResetPanel();
  guardaVideoButton->SetActive(true);
  Debug::Log("disattivo il panel delle monete insufficienti");
}

}  // namespace vz
