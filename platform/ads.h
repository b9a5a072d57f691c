// The advertising service, with the operations the game uses and nothing more:
//   Ads::Initialize(onComplete)                 initialise
//   RewardedAd ad(unit) / InterstitialAd ad(unit)   make for a unit
//   AdRequest::Builder().Build()                build request (always empty)
//   ad.LoadAd(request)                          load
//   ad.Subscribe(AdEvent::..., handler, owner)  subscribe (loaded, failed to load, failed to show,
//                                               closed, user earned reward)
//   ad.IsLoaded()                               is loaded
//   ad.Show()                                   show
// Events are raised off the main thread and handed over through Runtime::PostToMainThread,
// so every handler runs on the main thread at step 9 of a frame. A handler subscribed with
// an owner component is skipped once that component is gone. Dropping a handle does not
// cancel its advertisement: events of a shown advertisement still reach their handlers.
//
// Desktop backend: a load completes after a second; a show hands a full-screen placeholder
// to the window's AdPresenter, pauses the game (focus lost, paused), counts down five
// seconds, then earns the reward (rewarded ads) and offers the close button; a skip closes
// early without reward; closing resumes (unpaused, focus gained). The driver's fake follows
// the `ads` command (fakes.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"

namespace vz {

enum class AdEvent { Loaded, FailedToLoad, FailedToShow, Closed, UserEarnedReward };

struct AdRequest {
  class Builder {
   public:
    AdRequest Build() const { return {}; }  // the (always empty) request
  };
};

struct AdEventArgs {
  std::string message;      // failure reason, "" otherwise
  std::string rewardType;   // UserEarnedReward: "Reward"
  double rewardAmount = 0;  // UserEarnedReward: 1
};

// The advertisement an event comes from (the handle itself may be gone by then).
struct AdSender {
  std::string unitId;
  bool rewarded = false;
};

struct AdState;  // shared between the handle and the service while a load or show runs

class AdBase {
 public:
  using Handler = std::function<void(const AdSender& sender, const AdEventArgs&)>;
  AdBase(const AdBase&) = delete;
  AdBase& operator=(const AdBase&) = delete;
  virtual ~AdBase();  // the advertisement itself runs on (see above)

  void LoadAd(const AdRequest&);  // starts loading; Loaded or FailedToLoad follows
  bool IsLoaded() const;          // loaded and not shown yet
  void Show();                    // shows a loaded advertisement; FailedToShow otherwise
  // Called on each later occurrence of the event; with an owner, only while it is alive.
  void Subscribe(AdEvent, Handler, Ref<Component> owner = {});
  const std::string& unitId() const;  // the unit it was made for
  bool rewarded() const;              // a rewarded (not an interstitial) advertisement

 protected:
  AdBase(std::string_view unitId, bool rewarded);  // made through RewardedAd or InterstitialAd

 private:
  std::shared_ptr<AdState> state_;
};

class RewardedAd : public AdBase {
 public:
  // A rewarded advertisement of a unit.
  explicit RewardedAd(std::string_view unitId) : AdBase(unitId, true) {}
};

class InterstitialAd : public AdBase {
 public:
  // An interstitial advertisement of a unit.
  explicit InterstitialAd(std::string_view unitId) : AdBase(unitId, false) {}
};

// What the window draws while a placeholder advertisement is open.
struct AdPlaceholderView {
  bool rewarded = false;
  std::string unitId;
  float secondsLeft = 0;  // countdown, 0 once the reward is earned / closing is allowed
  bool closable = false;  // show the close button (the skip button is always offered)
};

// Implemented by the window: draw the placeholder from Ads::PlaceholderFrame() while open.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void OpenAd(const AdPlaceholderView&) = 0;  // a placeholder opens
  virtual void CloseAd() = 0;                         // it closes
};

namespace Ads {
// Starts the service; onComplete on the main thread.
void Initialize(std::function<void()> onComplete);
void SetPresenter(AdPresenter*);  // window only; nullptr removes it (a show then fails to show)
// Call once per drawn frame while a placeholder is open (the runtime is paused then):
// advances the countdown, earns the reward at zero, and says what to draw.
std::optional<AdPlaceholderView> PlaceholderFrame();
void PressSkip();   // closes at once; no reward unless already earned
void PressClose();  // closes once closable
}  // namespace Ads

}  // namespace vz
