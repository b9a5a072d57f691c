// Loading an advertisement for a component: make it, start its load and route its events to
// the component's handlers while it lives. Every advertisement user of the game does the
// same, so the steps live once, beside the service.
#pragma once

#include <memory>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "platform/ads.h"

namespace vz {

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

}  // namespace vz
