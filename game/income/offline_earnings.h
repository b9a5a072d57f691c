// Offline time and earnings. `DateTime_Offline` (one instance, kept across scenes) stamps
// "LastLogin" whenever the game is left and measures the time away on every start and return;
// when it is long enough it opens the current room's offline panel, which each room scene
// hands it as it loads. `Genera_GuadagniOffline`, on that panel, works the earnings out from
// "OfflineSeconds" and pays them once per opening; `RewardOfflineRaddoppia` is its doubling
// advertisement and `RiattivaBTN_ONDisable` puts the panel's controls back when it closes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/ui.h"
#include "platform/ads.h"
#include "platform/clock.h"

namespace vz {

class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
class RewardOfflineRaddoppia;

inline constexpr int32_t kOfflineCapSeconds = 3600;
// The panel opens only for an absence of more than this many whole minutes.
inline constexpr int64_t kOfflinePanelMinutes = 10;

// One measured absence: the whole span (for the time-away text) and the capped seconds.
struct OfflineSpan {
  int64_t totalSeconds = 0;   // whole seconds, uncapped
  int32_t cappedSeconds = 0;  // at most kOfflineCapSeconds
  int64_t days = 0;
  int32_t hours = 0, minutes = 0, seconds = 0;  // components within the day
  bool opensPanel = false;
};
// nullopt when there is nothing to measure: no stamp, an unreadable one (a warning is logged),
// or a clock that is not later than the stamp.
std::optional<OfflineSpan> MeasureOfflineSpan(std::string_view lastLogin, Clock::time_point now);
// A span of `totalSeconds` whole seconds (negative taken as 0).
OfflineSpan OfflineSpanOf(int64_t totalSeconds);
// What follows the "OfflinePer_" phrase: " 3 D 2 O 15 M 4 S ", " 2 H 5 M  7 S" or " 11 M  0 S".
std::string OfflineSpanText(const OfflineSpan&);

// The four earnings of `units` whole ten-second units at room level x smartphone level.
struct OfflineAmounts {
  float views = 0, coins = 0, likes = 0, followers = 0;
};
OfflineAmounts ComputeOfflineAmounts(int32_t roomLevel, int32_t smartphoneLevel, int32_t units,
                                     OfflineAmounts* perUnit = nullptr);

class DateTime_Offline : public Component {
 public:
  VZ_COMPONENT(DateTime_Offline)

  Ref<GameObject> offlineRewardsPanel;  // the current room's; dead outside a room
  Ref<Text> lastLoginText;
  bool isFocused = false;
  int32_t offlineSecondsTot = 0;

  // The one live instance, or nullptr.
  static DateTime_Offline* Instance();

  void Awake() override;  // single instance; kept across scene loads
  void Start() override;  // measures the time since the last visit
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  void CalcolaTempoOffline();

  // A room scene hands over its offline panel as it starts; a measurement still waiting for a
  // panel (made at boot or in a scene without one) opens it now.
  void AttachPanel(GameObject& panel, Text& lastLogin);
  bool panelPending() const { return pending_.has_value(); }

 private:
  void StampLastLogin();
  void OpenPanel(const OfflineSpan&);
  std::optional<OfflineSpan> pending_;
};

// Hands the room's offline panel to `DateTime_Offline` when the room scene starts.
// Project addition: Hands the room's offline panel to the persistent offline timer.
class OfflinePanelLink : public Component {
 public:
  VZ_COMPONENT(OfflinePanelLink)
  Ref<GameObject> offlineRewardsPanel;
  Ref<Text> lastLoginText;
  void Start() override;
};

class Genera_GuadagniOffline : public Component {
 public:
  VZ_COMPONENT(Genera_GuadagniOffline)

  Ref<RewardOfflineRaddoppia> rewardOfflineScript;
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<Text> viewsOfflineText, coinsOfflineText, likesOfflineText, followersOfflineText;
  Ref<GameObject> closeButton, rewardButton, fattoButton;
  bool rewardGuardata = false;
  float viewsReward = 0, coinsReward = 0, likesReward = 0, followersReward = 0;
  float viewsPercent = 0, likesPercent = 0, followersPercent = 0;
  int32_t offlineSeconds = 0;
  // Where a payment is written at once (a pause, the end of the scene, a control).
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  // Shows the close button after its delay; stopped once a doubled amount is on show, so the
  // close and done controls never show together.
  Ref<GameObject> closeButtonDelay;

  void Awake() override;       // the close button starts hidden
  void OnEnable() override;    // a new opening: works the amounts out and shows them
  void LateUpdate() override;  // after a doubling: done control only, texts refreshed
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;  // an opening that goes away unpaid pays as it goes
  void OnDestroy() override;

  // Pays this opening's amounts into the mirror and writes them to the save file; a second
  // call for the same opening pays nothing.
  void SaveOfflineRewards();
  void RaddoppiaOfflineRewards();
  // The close and done controls: pay, then close the panel.
  void RiscuotiEChiudi();

  bool paid() const { return paid_; }
  bool doubled() const { return doubled_; }

 private:
  void ShowAmounts();
  bool opened_ = false;  // amounts worked out for the current opening
  bool paid_ = false;
  bool doubled_ = false;
  std::string number_;
};

class RewardOfflineRaddoppia : public Component {
 public:
  VZ_COMPONENT(RewardOfflineRaddoppia)

  bool isWatchingOfflineAdsReward = false;  // an advertisement is on screen right now
  Ref<Genera_GuadagniOffline> genera_GuadagniOffline;
  std::unique_ptr<RewardedAd> rewardOfflineDoppieRewADS;
  std::string adUnitId;  // production unit for doubling offline earnings (setting)

  void Awake() override;
  void Start() override;  // RequestRewardVideo

  void RequestRewardVideo();
  void ShowAdOfflineDoppieReward();
  void HandleUserEarnedReward(const AdSender&, const AdEventArgs&);
  void HandleRewardedAdClosed(const AdSender&, const AdEventArgs&);
  void HandleRewardedAdFailedToShow(const AdSender&, const AdEventArgs&);
  void HandleRewardedAdFailedToLoad(const AdSender&, const AdEventArgs&);

 private:
  void ShowEnded(bool wasShowing);  // the first end event of a show loads the next one
  Sequence RetryLoad();
  bool retryPending_ = false;
};

// The back key on the offline panel: once its collect (or done) control shows, back is that
// control, collecting once and closing; before, back does nothing, and asks nothing either, as
// the panel on top takes the press.
// Project addition: The back key on the offline panel is its collect control once that shows.
class OfflineBackGesture : public Component {
 public:
  VZ_COMPONENT(OfflineBackGesture)
  Ref<GameObject> panel;
  Ref<Genera_GuadagniOffline> earnings;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

class RiattivaBTN_ONDisable : public Component {
 public:
  VZ_COMPONENT(RiattivaBTN_ONDisable)
  Ref<GameObject> rewardButton, fattoButton;
  Ref<GameObject> closeButton, closeButtonDelay;  // hidden again for the next opening's delay
  void OnDisable() override;
};

// A doubled opening shows its banner where the doubling control was.
// Project addition: The offline panel shows its doubled banner after a doubling.
class OfflineDoubledLook : public Component {
 public:
  VZ_COMPONENT(OfflineDoubledLook)
  Ref<Genera_GuadagniOffline> earnings;
  Ref<GameObject> banner;

  void LateUpdate() override {
    const Genera_GuadagniOffline* e = earnings.Get();
    GameObject* b = banner.Get();
    if (!e || !b) return;
    const bool doubled = e->doubled() && !e->rewardGuardata;
    if (b->activeSelf() != doubled) b->SetActive(doubled);
  }
};

}  // namespace vz
