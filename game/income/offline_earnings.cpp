// The time away and what it earns: measurement, the offline panel's amounts and payment, and
// its doubling advertisement.
#include "game/income/offline_earnings.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log.h"
#include "game/flow/amount_format.h"
#include "game/income/passive_income.h"
#include "game/shell/panel_behaviours.h"
#include "game/state/payments.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/ad_loading.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/settings.h"

namespace vz {

namespace {
// A function-local static is built on the first call, so no other static can meet it before it
// exists. `Awake` fills it and `OnDestroy` empties it.
Ref<DateTime_Offline>& instance() {
  static Ref<DateTime_Offline> live;
  return live;
}
// 3600 / 10 = 360 units, the most that `ComputeOfflineAmounts` will pay for, whatever count it is
// handed.
constexpr int32_t kMaxUnits = kOfflineCapSeconds / 10;
}  // namespace

std::optional<OfflineSpan> MeasureOfflineSpan(std::string_view lastLogin, Clock::time_point now) {
  if (lastLogin.empty()) return std::nullopt;
  const auto stamp = Clock::ParseLocal(lastLogin);
  if (!stamp) {
    // An old device culture or a damaged store: no previous visit we can trust.
    Debug::LogWarning("LastLogin non leggibile, nessun guadagno offline: " +
                      std::string(lastLogin.substr(0, 64)));
    return std::nullopt;
  }
  if (!(now > *stamp)) return std::nullopt;  // the clock went back: nothing is owed
  return OfflineSpanOf(std::chrono::duration_cast<std::chrono::seconds>(now - *stamp).count());
}

OfflineSpan OfflineSpanOf(int64_t totalSeconds) {
  OfflineSpan span;
  span.totalSeconds = std::max<int64_t>(totalSeconds, 0);
  span.cappedSeconds = span.totalSeconds >= kOfflineCapSeconds
                           ? kOfflineCapSeconds
                           : static_cast<int32_t>(span.totalSeconds);
  span.days = span.totalSeconds / 86400;
  span.hours = static_cast<int32_t>(span.totalSeconds % 86400 / 3600);
  span.minutes = static_cast<int32_t>(span.totalSeconds % 3600 / 60);
  span.seconds = static_cast<int32_t>(span.totalSeconds % 60);
  // The whole time away counts, not the minutes within the hour: two hours away earn the
  // one-hour amounts like 61 minutes do.
  span.opensPanel = span.totalSeconds / 60 > kOfflinePanelMinutes;
  return span;
}

std::string OfflineSpanText(const OfflineSpan& s) {
  // The largest non-zero unit picks the format and the smaller ones are printed even at zero:
  // exactly one day reads " 1 D 0 O 0 M 0 S ".
  if (s.days != 0)
    return " " + std::to_string(s.days) + " D " + std::to_string(s.hours) + " O " +
           std::to_string(s.minutes) + " M " + std::to_string(s.seconds) + " S ";
  if (s.hours != 0)
    return " " + std::to_string(s.hours) + " H " + std::to_string(s.minutes) + " M  " +
           std::to_string(s.seconds) + " S";
  return " " + std::to_string(s.minutes) + " M  " + std::to_string(s.seconds) + " S";
}

OfflineAmounts ComputeOfflineAmounts(int32_t roomLevel, int32_t smartphoneLevel, int32_t units,
                                     OfflineAmounts* perUnit) {
  const float x = PassiveBase(roomLevel, smartphoneLevel);
  OfflineAmounts unit;
  unit.views = ((x / 100.0f) * 12.0f + x) / 100.0f * 12.0f;
  unit.coins = (x / 100.0f) * 10.0f;
  unit.likes = (x + (x / 100.0f) * -70.0f) / 100.0f * 15.0f;
  unit.followers = (x + (x / 100.0f) * -72.0f) / 100.0f * 12.0f;
  // The caller gets the unrounded rates. Only the totals are floored, after the multiplication,
  // because flooring each unit would lose small rates such as 0.672 followers altogether.
  if (perUnit) *perUnit = unit;
  // A negative count earns nothing and one above 360 earns as 360, so a bad stored value cannot
  // raise the payment.
  const float u = static_cast<float>(std::clamp(units, 0, kMaxUnits));
  return {std::floor(unit.views * u), std::floor(unit.coins * u), std::floor(unit.likes * u),
          std::floor(unit.followers * u)};
}

// ---- DateTime_Offline ---------------------------------------------------------------------

DateTime_Offline* DateTime_Offline::Instance() {
  return instance().Get();
}

// The slot is checked before it is written: a second instance removes itself, and the first keeps
// its flags and any span still waiting for a panel.
void DateTime_Offline::Awake() {
  if (DateTime_Offline* live = Instance(); live && live != this) {
    Destroy(gameObject());
    SetEnabled(false);  // no measurement (its Start is not run) or stamp before it goes
    return;
  }
  instance() = Ref<DateTime_Offline>(this);
  DontDestroyOnLoad(gameObject());
}

void DateTime_Offline::Start() {
  CalcolaTempoOffline();
  isFocused = false;
}

// A duplicate is destroyed as well, and it must not clear the slot that belongs to the surviving
// instance.
void DateTime_Offline::OnDestroy() {
  if (Instance() == this) instance() = {};
}

// The stamp is text in local time, and `MeasureOfflineSpan` must be able to parse it back. If the
// two formats drift apart, every absence measures as nothing.
void DateTime_Offline::StampLastLogin() {
  Debug::Log("salvo il nuovo date time");
  PlayerPrefs::SetString(pref::LastLogin, Clock::FormatLocal(Clock::Now()));
  // Written now: a game killed in the background must still know when it was left.
  PlayerPrefs::Save();
}

void DateTime_Offline::OnApplicationPause(bool paused) {
  if (!enabled() || !paused) return;
  StampLastLogin();
  // Despite its name, the flag means that the game was left and stamped and that this absence has
  // not been measured yet.
  isFocused = true;
}

void DateTime_Offline::OnApplicationFocus(bool focused) {
  // Focus gained without a stamped pause is ignored, so one absence is measured once.
  if (!enabled() || !focused || !isFocused) return;
  CalcolaTempoOffline();
  isFocused = false;
}

// The flag is not needed here, as the next measurement comes from `Start` in the next run.
void DateTime_Offline::OnApplicationQuit() {
  if (!enabled()) return;
  StampLastLogin();
}

void DateTime_Offline::CalcolaTempoOffline() {
  // Time away already paid (the save says up to when) is not measured again.
  Payments::SettleFromDisk();
  const Clock::time_point now = Clock::Now();
  std::optional<OfflineSpan> span =
      MeasureOfflineSpan(PlayerPrefs::GetStringView(pref::LastLogin), now);
  // A time away offered before and never collected (the game died with its panel open) is
  // offered again, with the time away since; the time played in between is not.
  const GameObject* panel = offlineRewardsPanel.Get();
  const bool panelOpen = panel && panel->activeSelf();
  if (const int64_t owed = Payments::OfflineOwed(); owed > 0 && !panelOpen)
    span = OfflineSpanOf(owed + (span ? span->totalSeconds : 0));
  if (!span) return;
  offlineSecondsTot = span->cappedSeconds;
  PlayerPrefs::SetInt(pref::OfflineSeconds, offlineSecondsTot);
  // A newer measurement replaces one still waiting for a room: "OfflineSeconds" is its now.
  pending_.reset();
  if (!span->opensPanel) {
    // Too short to offer (only a damaged ledger owes so little): nothing stays owed.
    if (Payments::OfflineOwed() > 0 && !panelOpen)
      Payments::MarkOfflineCollected(Clock::FormatLocal(now));
    return;
  }
  // Owed from here on, in the same write as the stamp that says up to when it was measured:
  // passive payouts may then mark the time played as paid without losing this.
  if (!panelOpen) Payments::MarkOfflineOwed(span->totalSeconds, Clock::FormatLocal(now));
  OpenPanel(*span);
}

void DateTime_Offline::OpenPanel(const OfflineSpan& span) {
  GameObject* panel = offlineRewardsPanel.Get();
  if (!panel) {
    pending_ = span;  // opened by the next room's panel
    return;
  }
  if (panel->activeSelf()) {
    // Only an advertisement on show keeps the panel open across a pause; that opening stands.
    Debug::Log("pannello offline già aperto");
    return;
  }
  if (Text* text = lastLoginText.Get())
    text->text = Localization::Get("OfflinePer_") + OfflineSpanText(span);
  panel->SetActive(true);
}

void DateTime_Offline::AttachPanel(GameObject& panel, Text& lastLogin) {
  offlineRewardsPanel = Ref<GameObject>(panel);
  lastLoginText = Ref<Text>(lastLogin);
  if (!pending_) return;
  // The span is copied and the slot cleared before the call. `OpenPanel` takes a reference and may
  // fill `pending_` again, so passing the slot itself, or clearing it afterwards, would lose the
  // span.
  const OfflineSpan span = *pending_;
  pending_.reset();
  OpenPanel(span);
}

// Both references must be wired in the scene, as they are dereferenced without a check.
void OfflinePanelLink::Start() {
  if (DateTime_Offline* offline = DateTime_Offline::Instance())
    offline->AttachPanel(*offlineRewardsPanel, *lastLoginText);
}

// ---- Genera_GuadagniOffline ---------------------------------------------------------------

void Genera_GuadagniOffline::Awake() {
  if (GameObject* b = closeButton.Get()) b->SetActive(false);
}

// Each activation counts as a new opening, so the paid and doubled marks are cleared before the
// amounts are replaced. `tempVar` must be live here.
void Genera_GuadagniOffline::OnEnable() {
  opened_ = true;
  paid_ = false;
  doubled_ = false;
  rewardGuardata = false;
  offlineSeconds = PlayerPrefs::GetInt(pref::OfflineSeconds);
  const TempVar_FromJsonClass& mirror = *tempVar;
  OfflineAmounts perUnit;
  // From here on the field holds ten-second units, not seconds. The division drops the remainder:
  // 659 s become 65 units and the last 9 s earn nothing.
  offlineSeconds = offlineSeconds / 10;
  const OfflineAmounts total = ComputeOfflineAmounts(
      mirror.roomLevelTemp, mirror.smartphoneLevelTemp, offlineSeconds, &perUnit);
  Debug::Log("views reward: " + FloatDefaultText(perUnit.views));
  Debug::Log("offline seconds: " + std::to_string(offlineSeconds));
  viewsReward = total.views;
  coinsReward = total.coins;
  likesReward = total.likes;
  followersReward = total.followers;
  ShowAmounts();
}

// Used for the first display and again after a doubling. A label that is missing is skipped and
// the other rows are still written.
void Genera_GuadagniOffline::ShowAmounts() {
  const std::pair<const Ref<Text>*, float> rows[] = {{&viewsOfflineText, viewsReward},
                                                     {&coinsOfflineText, coinsReward},
                                                     {&likesOfflineText, likesReward},
                                                     {&followersOfflineText, followersReward}};
  for (const auto& [label, value] : rows)
    if (Text* t = label->Get()) {
      FloatDefaultText(value, number_);
      t->text = number_;
    }
}

// Runs its body once per doubling: `RaddoppiaOfflineRewards` raises the flag, and the last line
// lowers it after the controls and texts have been changed.
void Genera_GuadagniOffline::LateUpdate() {
  if (!rewardGuardata) return;
  if (GameObject* delay = closeButtonDelay.Get()) delay->SetActive(false);
  if (GameObject* b = closeButton.Get()) b->SetActive(false);
  if (GameObject* b = rewardButton.Get()) b->SetActive(false);
  if (GameObject* b = fattoButton.Get()) b->SetActive(true);
  ShowAmounts();
  rewardGuardata = false;
}

void Genera_GuadagniOffline::OnApplicationPause(bool paused) {
  if (!paused) return;
  const RewardOfflineRaddoppia* ad = rewardOfflineScript.Get();
  // The advertisement itself can pause the game. Paying and closing now would leave nothing to
  // double when the reward arrives.
  if (ad && ad->isWatchingOfflineAdsReward) {
    Debug::Log("L'utente sta guardando una reward ads");
    return;
  }
  // Pay first, then hide. A hidden panel also lets the measurement on return open it afresh, since
  // `OpenPanel` leaves an active one alone.
  SaveOfflineRewards();
  gameObject().SetActive(false);
}

void Genera_GuadagniOffline::OnDisable() {
  SaveOfflineRewards();
}

// Covers a scene that ends with the panel still unpaid. If it was never opened or has already been
// paid, the call does nothing.
void Genera_GuadagniOffline::OnDestroy() {
  Debug::Log(gameObject().name() + " Destroy attivato, salvo i valori ");
  SaveOfflineRewards();
}

void Genera_GuadagniOffline::SaveOfflineRewards() {
  if (!opened_ || paid_) return;  // one opening pays once, whichever path comes first
  TempVar_FromJsonClass* mirror = tempVar.Get();
  if (!mirror) {
    Debug::LogError("guadagni offline non pagati: manca il TempVar");
    return;
  }
  paid_ = true;
  // Paid up to now, in the same write as the coins: a start after a kill measures from here
  // and owes nothing from before.
  Payments::MarkOfflineCollected(Clock::FormatLocal(Clock::Now()));
  mirror->coinsTemp = AddAmount(mirror->coinsTemp, coinsReward);
  mirror->likesTemp = AddAmount(mirror->likesTemp, likesReward);
  mirror->followersTemp = AddAmount(mirror->followersTemp, followersReward);
  // Written at once: after a pause or at the end of the scene no later save point may come.
  if (JSON_LoadSaveSystem* saves = loadSaveSystem.Get()) {
    mirror->CopyToRecord(*saves->playerData);
    saves->SaveToJson();
  }
}

void Genera_GuadagniOffline::RaddoppiaOfflineRewards() {
  // Doubling is valid only between opening and payment, once, and while the panel is visible.
  // After payment it would change the numbers on screen but not what was paid.
  if (!opened_ || paid_ || doubled_ || !gameObject().activeInHierarchy()) {
    Debug::LogWarning("raddoppio offline ignorato: nessun guadagno da raddoppiare");
    return;
  }
  Debug::Log("Raddoppio le rewards offline");
  rewardGuardata = true;
  doubled_ = true;
  // The floored totals are doubled, so 967 becomes 1934, and a later `SaveOfflineRewards` pays the
  // doubled fields.
  viewsReward *= 2;
  coinsReward *= 2;
  likesReward *= 2;
  followersReward *= 2;
}

// Payment comes before the closing, whichever way the panel closes. A second press during the
// closing motion pays nothing, because `paid_` is already set.
void Genera_GuadagniOffline::RiscuotiEChiudi() {
  SaveOfflineRewards();
  if (Open_Panel_Anim* motion = gameObject().GetComponent<Open_Panel_Anim>())
    motion->ClosePanel();
  else
    gameObject().SetActive(false);
}

// ---- RewardOfflineRaddoppia ---------------------------------------------------------------

void RewardOfflineRaddoppia::Awake() {
  adUnitId = Settings::Get(Settings::kAdsRewardedOfflineDouble);
}

void RewardOfflineRaddoppia::Start() {
  RequestRewardVideo();
}

void RewardOfflineRaddoppia::RequestRewardVideo() {
  Debug::LogWarning("Avvio richiesta per Reward");
  // Assigning the pointer releases the previous advertisement, so one is held at a time. Callers
  // must not request while one is on screen.
  rewardOfflineDoppieRewADS =
      MakeLoadedRewardedAd(adUnitId, *this,
                           {.userEarnedReward = &RewardOfflineRaddoppia::HandleUserEarnedReward,
                            .closed = &RewardOfflineRaddoppia::HandleRewardedAdClosed,
                            .failedToShow = &RewardOfflineRaddoppia::HandleRewardedAdFailedToShow,
                            .failedToLoad = &RewardOfflineRaddoppia::HandleRewardedAdFailedToLoad});
}

void RewardOfflineRaddoppia::ShowAdOfflineDoppieReward() {
  if (isWatchingOfflineAdsReward) return;
  if (!rewardOfflineDoppieRewADS || !rewardOfflineDoppieRewADS->IsLoaded()) {
    // Nothing is on screen, so nothing is being watched: a pause still pays the panel.
    Debug::Log("Reward offline non ancora caricato");
    return;
  }
  // Raised before `Show`, so that a pause brought on by the advertisement finds it set and leaves
  // the panel open.
  isWatchingOfflineAdsReward = true;
  rewardOfflineDoppieRewADS->Show();
}

void RewardOfflineRaddoppia::HandleUserEarnedReward(const AdSender&, const AdEventArgs&) {
  Debug::Log("Ho terminato di guardare la pubblicità");
  // The flag is read and cleared before anything else. Of the end events of one show, only the
  // first sees it true, so a close that follows the reward requests no second advertisement.
  const bool wasShowing = isWatchingOfflineAdsReward;
  isWatchingOfflineAdsReward = false;
  if (wasShowing)
    if (Genera_GuadagniOffline* panel = genera_GuadagniOffline.Get())
      panel->RaddoppiaOfflineRewards();
  ShowEnded(wasShowing);
}

// When no reward came first, this is the event that loads the next advertisement, and the amounts
// stay undoubled.
void RewardOfflineRaddoppia::HandleRewardedAdClosed(const AdSender&, const AdEventArgs&) {
  const bool wasShowing = isWatchingOfflineAdsReward;
  isWatchingOfflineAdsReward = false;
  ShowEnded(wasShowing);
}

void RewardOfflineRaddoppia::HandleRewardedAdFailedToShow(const AdSender&, const AdEventArgs& e) {
  Debug::LogWarning("Reward offline non mostrato: " + e.message);
  const bool wasShowing = isWatchingOfflineAdsReward;
  // With the flag down, a later pause pays and closes the panel again.
  isWatchingOfflineAdsReward = false;
  ShowEnded(wasShowing);
}

void RewardOfflineRaddoppia::HandleRewardedAdFailedToLoad(const AdSender&, const AdEventArgs& e) {
  Debug::LogWarning("Reward offline non caricato: " + e.message);
  // One wait at a time: further failures during the delay add no second coroutine.
  if (retryPending_) return;
  retryPending_ = true;
  StartCoroutine(RetryLoad());
}

// One fresh advertisement per show: the first end event (earned, closed or failed) loads it.
void RewardOfflineRaddoppia::ShowEnded(bool wasShowing) {
  if (wasShowing) RequestRewardVideo();
}

Sequence RewardOfflineRaddoppia::RetryLoad() {
  co_await Wait{kAdReloadDelaySeconds};
  // Cleared before the request, so that a failure of that request can schedule the next attempt.
  retryPending_ = false;
  // The state may have changed during the wait. An advertisement that is on screen or already
  // loaded must not be replaced.
  if (!isWatchingOfflineAdsReward &&
      (!rewardOfflineDoppieRewADS || !rewardOfflineDoppieRewADS->IsLoaded()))
    RequestRewardVideo();
}

// ---- RiattivaBTN_ONDisable ----------------------------------------------------------------

// ---- OfflineBackGesture -------------------------------------------------------------------

void OfflineBackGesture::OnEnable() {
  BackKey::Join(*this, &panel);
}

void OfflineBackGesture::OnDisable() {
  BackKey::Leave(*this);
}

void OfflineBackGesture::Update() {
  // The press is taken before the controls are looked at, so one made too early is used up here.
  if (!BackKey::Take(*this)) return;
  Genera_GuadagniOffline& e = *earnings;
  const GameObject* collect = e.closeButton.Get();
  const GameObject* done = e.fattoButton.Get();
  if ((collect && collect->activeInHierarchy()) || (done && done->activeInHierarchy()))
    e.RiscuotiEChiudi();
}

// Undoes what `LateUpdate` changed after a doubling. Without it, the next opening would start with
// the done control showing and no advertisement to choose.
void RiattivaBTN_ONDisable::OnDisable() {
  if (GameObject* b = rewardButton.Get()) b->SetActive(true);
  if (GameObject* b = fattoButton.Get()) b->SetActive(false);
  // The next opening shows its close control after the delay again.
  if (GameObject* b = closeButton.Get()) b->SetActive(false);
  if (GameObject* d = closeButtonDelay.Get()) d->SetActive(true);
  Debug::LogWarning("Offline Reward - panel disattivato");
}

}  // namespace vz
