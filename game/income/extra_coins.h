// The extra-coins offer of the insufficient-coins panel: `ScriptGeneraCoinsExtra` offers coins
// that grow with the followers and pays them once the rewarded advertisement of
// `MoneteExtraAdReward` has been watched to its end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/ui.h"
#include "platform/ads.h"

namespace vz {

class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;

// The offer for `followers` with multiplier `randValue` (2..4): (followers / 100) x 12 x the
// multiplier, floored; 50 when that is 0.
float ExtraCoinsOffer(int32_t followers, float randValue);
// `coins` + `add`, held at the int32 limits instead of wrapping.
int32_t AddCoinsSaturating(int32_t coins, int64_t add);

class MoneteExtraAdReward : public Component {
 public:
  VZ_COMPONENT(MoneteExtraAdReward)

  bool playerWantExtraCoins = false;
  std::unique_ptr<RewardedAd> videoRewardExtraCoins;
  std::string extraCoinsAdUnitId;  // the production unit for extra coins (setting)

  void Awake() override;  // the unit from the settings
  void Start() override;  // RequestExtraCoinsRewardVideo

  void ShowRewardVideoExtraCoins();  // the watch button: shows the advertisement once loaded
  void RequestExtraCoinsRewardVideo();
  void HandleUserEarnedReward(const AdSender&, const AdEventArgs&);
  void HandleFailedToShow(const AdSender&, const AdEventArgs&);
  void HandleFailedToLoad(const AdSender&, const AdEventArgs&);

 private:
  Sequence RetryLoad();
  bool retryPending_ = false;
};

class ScriptGeneraCoinsExtra : public Component {
 public:
  VZ_COMPONENT(ScriptGeneraCoinsExtra)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  Ref<MoneteExtraAdReward> moneteExtraClass;
  Ref<GameObject> guardaVideoButton;
  Ref<GameObject> moneteDaRicevereTextGameObj;
  Ref<GameObject> okayButton, closePanelButton;
  Ref<Text> titleText, bodyText;
  float coins = 0;
  float percentRoom = 0;
  float randValue = 0;
  bool earned = false;
  Ref<Text> moneteValueText;

  void OnEnable() override;    // a new offer
  void LateUpdate() override;  // pays once the reward has been earned
  void OnDisable() override;   // a fresh advertisement and the panel back to its offer

  void SaveExtraCoins();  // pays the offer and saves

 private:
  void ResetPanel();
  int loggedFlag_ = -1;  // the request flag as last logged
};

}  // namespace vz
