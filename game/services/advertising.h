// The game's own advertisement components on top of the platform's Ads service: `AdMob`
// (a rewarded advertisement on the network's test unit that doubles a vlip's result),
// `AdMobV2` (the interstitial between vlips) and `DisattivaButton_with_ADMOB` (switches a
// reward panel to its confirmed state). Each is made again with its scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "platform/ads.h"

namespace vz {

class Reward_Script;

// A failed load is tried again after this much game time: an advertisement that did not load
// would otherwise leave its control doing nothing for the rest of the scene.
inline constexpr float kAdReloadDelaySeconds = 10;

template <class C>
using AdHandlerOf = void (C::*)(const AdSender&, const AdEventArgs&);

// The events a component listens to on its advertisement; an empty one is not subscribed.
template <class C>
struct AdHandlers {
  AdHandlerOf<C> userEarnedReward = nullptr;
  AdHandlerOf<C> closed = nullptr;
  AdHandlerOf<C> failedToShow = nullptr;
  AdHandlerOf<C> failedToLoad = nullptr;
};

// Makes an advertisement for `unitId`, starts its load and routes its events to `owner`'s
// handlers for as long as `owner` lives. Events only arrive on a later frame, so nothing is
// missed by subscribing after the load has started.
template <class Ad, class C>
std::unique_ptr<Ad> MakeLoadedAd(std::string_view unitId, C& owner, const AdHandlers<C>& on) {
  auto ad = std::make_unique<Ad>(unitId);
  ad->LoadAd(AdRequest::Builder().Build());
  const Ref<Component> guard(&owner);
  const Ref<C> self(&owner);
  auto subscribe = [&](AdEvent event, AdHandlerOf<C> handler) {
    if (!handler) return;
    ad->Subscribe(
        event,
        [self, handler](const AdSender& s, const AdEventArgs& e) { ((*self).*handler)(s, e); },
        guard);
  };
  subscribe(AdEvent::UserEarnedReward, on.userEarnedReward);
  subscribe(AdEvent::Closed, on.closed);
  subscribe(AdEvent::FailedToShow, on.failedToShow);
  subscribe(AdEvent::FailedToLoad, on.failedToLoad);
  return ad;
}

template <class C>
std::unique_ptr<RewardedAd> MakeLoadedRewardedAd(std::string_view unitId, C& owner,
                                                 const AdHandlers<C>& on) {
  return MakeLoadedAd<RewardedAd>(unitId, owner, on);
}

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

class AdMobV2 : public Component {
 public:
  VZ_COMPONENT(AdMobV2)

  std::unique_ptr<InterstitialAd> interstitial_Ad;
  std::string interstitialID;

  void Start() override;  // unit from the settings, RequestInterstitial, then initialise
  void RequestInterstitial();
  void ShowInterstitial();

 private:
  void HandleShowEnded(const AdSender&, const AdEventArgs&);
  void HandleFailedToLoad(const AdSender&, const AdEventArgs&);
  Sequence RetryLoad();
  bool retryPending_ = false;
  bool showInProgress_ = false;
  bool spent_ = false;  // shown: nothing loads again in this scene
};

class DisattivaButton_with_ADMOB : public Component {
 public:
  VZ_COMPONENT(DisattivaButton_with_ADMOB)

  Ref<GameObject> rewardButton;
  Ref<GameObject> closePanelButton;
  Ref<GameObject> fattoButton;

  void Start() override;  // logs "-"
  void RewardGuardata();  // the reward was watched: MetodoAppoggio
  void DisattivaRewardButton();
  void MetodoAppoggio();  // only the confirmation button stays
};

}  // namespace vz
