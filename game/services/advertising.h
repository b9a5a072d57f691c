// The game's own advertisement components on top of the platform's Ads service: `AdMobV2`
// (the interstitial between vlips) and `DisattivaButton_with_ADMOB` (switches a reward panel
// to its confirmed state). Each is made again with its scene. `AdMob`, the test-unit
// doubling of a vlip's result, is one of the vlip's own (game/production/result_doubling.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "platform/ad_loading.h"  // its users make and reload their advertisements with it
#include "platform/ads.h"

namespace vz {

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
