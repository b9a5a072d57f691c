// The advertisement uses of a vlip: `RewardADSVlipResultRaddoppia`, the rewarded
// advertisement of the result panel whose earned reward raises the doubling request that
// `Reward_Script` polls; `AdMob`, the same doubling on the network's test unit, which raises
// the result itself; and `Vlip_MostraInterstitial`, which asks `AdMobV2` for an interstitial
// on every fourth closed vlip ("VlipCounter" keeps the count across restarts).
#pragma once

#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "platform/ads.h"

namespace vz {

class AdMobV2;
class Reward_Script;

class RewardADSVlipResultRaddoppia : public Component {
 public:
  VZ_COMPONENT(RewardADSVlipResultRaddoppia)

  bool wantToDuplicateVlipResults = false;  // the doubling request, cleared by the result panel
  std::unique_ptr<RewardedAd> rewardADRaddoppiaVlipResult;
  std::string adUnitId;  // production unit for doubling a vlip (setting), set on creation

  void Awake() override;
  void Start() override;  // RequestRewardVideo

  void RequestRewardVideo();      // clears the request, makes and loads a fresh advertisement
  void ShowAdVlipDoppieReward();  // the result panel's advertisement control
  void HandleUserEarnedReward(const AdSender&, const AdEventArgs&);
  void HandleRewardedAdClosed(const AdSender&, const AdEventArgs&);
  void HandleRewardedAdFailedToShow(const AdSender&, const AdEventArgs&);
  void HandleRewardedAdFailedToLoad(const AdSender&, const AdEventArgs&);

  bool showInProgress() const { return showInProgress_; }

 private:
  void LoadFreshAd();  // a new advertisement; the request flag is left alone
  void ReloadAfterShow();
  Sequence RetryLoad();
  bool showInProgress_ = false;
  bool retryPending_ = false;
};

class AdMob : public Component {
 public:
  VZ_COMPONENT(AdMob)

  Ref<Reward_Script> rewardScript;
  std::unique_ptr<RewardedAd> videoReward;
  std::string adRewardIDTest;  // the network's public test unit (setting)

  void Awake() override;
  void Start() override;  // initialise the service, then RequestRewardVideo

  void RequestRewardVideo();
  void ShowRewardVideo();
  void HandleUserEarnedReward(const AdSender&, const AdEventArgs&);
  void HandleRewardedAdClosed(const AdSender&, const AdEventArgs&);
  void HandleRewardedAdFailedToShow(const AdSender&, const AdEventArgs&);
  void HandleRewardedAdFailedToLoad(const AdSender&, const AdEventArgs&);

 private:
  Sequence RetryLoad();
  bool retryPending_ = false;
};

class Vlip_MostraInterstitial : public Component {
 public:
  VZ_COMPONENT(Vlip_MostraInterstitial)

  Ref<AdMobV2> adMob;
  int32_t counter = 0;

  // One closed vlip: counts it, and every fourth asks for an interstitial.
  void CounterVlip();
};

}  // namespace vz
