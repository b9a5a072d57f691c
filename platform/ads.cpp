// The advertising service: handles, event hand-over to the main thread, the desktop
// placeholder and the driver's fake.
#include "platform/ads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/log.h"
#include "engine/runtime.h"
#include "platform/clock.h"
#include "platform/internal.h"

namespace vz {

// Takes each advertisement through loading and showing and passes its events to the subscribed
// handlers on the main thread. In fake mode a load waits in a list that AdsTick completes by the
// game's Clock; otherwise a worker thread or a browser timer posts the completion. Show needs a
// loaded advertisement: the fake plays the whole showing in one posted closure, while the
// placeholder opens through the presenter, earns its reward in PlaceholderFrame and ends with
// PressClose or PressSkip. Handles, queues and closures share one AdState by shared_ptr, so it
// outlives a dropped handle.
struct AdSubscription {
  AdEvent event;
  AdBase::Handler handler;
  Ref<Component> owner;
  // Whether an owner was given at all. An empty `owner` alone could mean none was named or that it
  // has since gone; Raise skips the handler only in the second case.
  bool owned = false;
};

// LoadAd may start again from any phase but Showing. A finished showing leaves Spent, so each
// further Show needs a new load.
enum class AdPhase { Idle, Loading, Loaded, Showing, Spent };

// Touched on the main thread only; worker threads hold a shared_ptr and post closures.
struct AdState {
  AdSender sender;
  AdPhase phase = AdPhase::Idle;
  uint64_t loadTicket = 0;  // a newer load makes an older completion stale
  std::vector<AdSubscription> subscriptions;
  Clock::time_point fakeDue;  // fake: when the pending load completes
};

namespace {

using Clock_ = std::chrono::steady_clock;

struct AdsState {
  Fakes::AdBehaviour loadBehaviour = Fakes::AdBehaviour::Loads;
  Fakes::AdBehaviour showBehaviour = Fakes::AdBehaviour::Earns;
  int shows = 0;
  std::vector<std::shared_ptr<AdState>> fakeLoading;
  AdPresenter* presenter = nullptr;
  std::chrono::milliseconds realLoadDelay{1000};
  std::chrono::milliseconds countdown{5000};
  // The open placeholder (desktop).
  std::shared_ptr<AdState> showing;
  Clock_::time_point openedAt;
  // Set when the countdown runs out, for unrewarded advertisements too, since it also decides
  // whether the placeholder may be closed.
  bool earned = false;
};
AdsState& state() {
  static AdsState s;
  return s;
}

// Runs the handlers of one event; main thread only.
void Raise(const std::shared_ptr<AdState>& ad, AdEvent event, AdEventArgs args) {
  auto subs = ad->subscriptions;  // a handler may subscribe or drop handles
  for (auto& s : subs) {
    if (s.event != event) continue;
    if (s.owned && !s.owner) continue;
    s.handler(ad->sender, args);
  }
}

// The subscriptions are read when the closure runs, not when it is posted, so a handler added in
// between still gets the event.
void Post(std::shared_ptr<AdState> ad, AdEvent event, AdEventArgs args = {}) {
  Runtime::PostToMainThread(
      [ad = std::move(ad), event, args = std::move(args)] { Raise(ad, event, args); });
}

AdEventArgs Reward() {
  AdEventArgs a;
  a.rewardType = "Reward";
  a.rewardAmount = 1;
  return a;
}

AdEventArgs Failure(std::string why) {
  AdEventArgs a;
  a.message = std::move(why);
  return a;
}

// The phone pauses the game while an advertisement covers it.
void PauseForAd() {
  if (Runtime* rt = Runtime::CurrentOrNull()) {
    rt->SetFocus(false);
    rt->SetPaused(true);
  }
}
void ResumeAfterAd() {
  if (Runtime* rt = Runtime::CurrentOrNull()) {
    rt->SetPaused(false);
    rt->SetFocus(true);
  }
}

// ---- desktop loads: a worker thread completes them after a delay, like a network SDK.
struct LoadWorker {
  struct Pending {
    Clock_::time_point due;
    std::shared_ptr<AdState> ad;
    uint64_t ticket;
  };
  std::mutex mutex;
  std::condition_variable wake;
  // Run waits on the front entry only; loads queued with the same delay come due in queue order.
  std::deque<Pending> pending;
  bool stop = false;
  std::thread thread;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      if (stop) return;
      if (pending.empty()) {
        wake.wait(lock);
        continue;
      }
      // A copy, because the wait releases the mutex and ForgetPendingAds may clear the queue
      // meanwhile. After any wake the loop checks everything afresh.
      auto due = pending.front().due;
      if (Clock_::now() < due) {
        wake.wait_until(lock, due);
        continue;
      }
      Pending p = std::move(pending.front());
      pending.pop_front();
      // Released while posting, so the main thread can queue another load without waiting for this
      // one.
      lock.unlock();
      Runtime::PostToMainThread([ad = std::move(p.ad), ticket = p.ticket] {
        // After two LoadAd calls the ticket is 2: the completion carrying 1 is dropped and the one
        // carrying 2 goes through. The check runs here because AdState belongs to the main thread.
        if (ad->loadTicket != ticket || ad->phase != AdPhase::Loading) return;
        ad->phase = AdPhase::Loaded;
        Raise(ad, AdEvent::Loaded, {});
      });
      lock.lock();
    }
  }
};
std::unique_ptr<LoadWorker> loadWorker;

#ifdef __EMSCRIPTEN__
// No threads in the page: the browser's timer completes the load; a shutdown drops the
// timers still pending.
uint64_t webLoadGeneration = 0;
struct WebLoad {
  std::shared_ptr<AdState> ad;
  uint64_t ticket, generation;
};
void QueueRealLoad(std::shared_ptr<AdState> ad) {
  // The timer callback takes only a void*, so ownership passes through a raw pointer; the
  // callback's unique_ptr takes it back and frees it even when the generation is stale.
  auto* load = new WebLoad{ad, ad->loadTicket, webLoadGeneration};
  emscripten_async_call(
      [](void* arg) {
        std::unique_ptr<WebLoad> l(static_cast<WebLoad*>(arg));
        if (l->generation != webLoadGeneration) return;
        Runtime::PostToMainThread([ad = std::move(l->ad), ticket = l->ticket] {
          if (ad->loadTicket != ticket || ad->phase != AdPhase::Loading) return;
          ad->phase = AdPhase::Loaded;
          Raise(ad, AdEvent::Loaded, {});
        });
      },
      load, static_cast<int>(state().realLoadDelay.count()));
}
#else
void QueueRealLoad(std::shared_ptr<AdState> ad) {
  if (!loadWorker) {
    loadWorker = std::make_unique<LoadWorker>();
    loadWorker->thread = std::thread([w = loadWorker.get()] { w->Run(); });
  }
  {
    std::lock_guard lock(loadWorker->mutex);
    loadWorker->pending.push_back({Clock_::now() + state().realLoadDelay, ad, ad->loadTicket});
  }
  loadWorker->wake.notify_one();
}
#endif

// `showing` must be set, as it is dereferenced unchecked; both callers test it first.
AdPlaceholderView View() {
  auto& s = state();
  AdPlaceholderView v;
  v.rewarded = s.showing->sender.rewarded;
  v.unitId = s.showing->sender.unitId;
  // With a countdown of 5000 ms and 1250 ms gone, 3750 ms remain and secondsLeft is 3.75; past the
  // end it stays at 0.
  auto left = s.countdown -
              std::chrono::duration_cast<std::chrono::milliseconds>(Clock_::now() - s.openedAt);
  v.secondsLeft = left.count() > 0 ? static_cast<float>(left.count()) / 1000.0f : 0.0f;
  v.closable = s.earned;
  return v;
}

void ClosePlaceholder() {
  auto& s = state();
  if (!s.showing) return;
  auto ad = std::move(s.showing);
  s.showing.reset();
  if (s.presenter) s.presenter->CloseAd();
  // `showing` is cleared and the phase set before Closed goes out, so a handler can load this
  // advertisement again or show another at once.
  ad->phase = AdPhase::Spent;
  ResumeAfterAd();
  Post(ad, AdEvent::Closed);
}

// Both refusals leave the phase at Loaded, so the same advertisement can be shown later without a
// new load.
void ShowReal(const std::shared_ptr<AdState>& ad) {
  auto& s = state();
  if (!s.presenter) {
    Debug::LogWarning("Ads: no window to show an advertisement in");
    Post(ad, AdEvent::FailedToShow, Failure("no presenter"));
    return;
  }
  if (s.showing) {
    Post(ad, AdEvent::FailedToShow, Failure("another advertisement is showing"));
    return;
  }
  ad->phase = AdPhase::Showing;
  ++s.shows;
  s.showing = ad;
  s.openedAt = Clock_::now();
  s.earned = false;
  // Opened after the current frame, as the phone covers the game only then.
  Runtime::PostToMainThread([ad] {
    auto& st = state();
    // If the placeholder was closed before this closure ran, pausing now would leave the game
    // paused with no close to resume it.
    if (st.showing != ad) return;
    PauseForAd();
    if (st.presenter) st.presenter->OpenAd(View());
  });
}

void ShowFake(const std::shared_ptr<AdState>& ad) {
  auto& s = state();
  if (s.showBehaviour == Fakes::AdBehaviour::FailsToShow) {
    ad->phase = AdPhase::Spent;
    Post(ad, AdEvent::FailedToShow, Failure("the fake advertisement fails to show"));
    return;
  }
  ad->phase = AdPhase::Showing;
  ++s.shows;
  bool earns = s.showBehaviour == Fakes::AdBehaviour::Earns && ad->sender.rewarded;
  // Reward and Closed are raised directly, one after the other, so the reward comes first. The
  // phase is Spent by then, so a handler that calls LoadAd is not turned away as still showing.
  Runtime::PostToMainThread([ad, earns] {
    PauseForAd();
    ResumeAfterAd();
    ad->phase = AdPhase::Spent;
    if (earns) Raise(ad, AdEvent::UserEarnedReward, Reward());
    Raise(ad, AdEvent::Closed, {});
  });
}

}  // namespace

namespace platform_detail {
void ResetAds() {
  ShutdownAds();
  auto& s = state();
  AdPresenter* presenter = s.presenter;  // the window outlives a reinstall
  auto delay = s.realLoadDelay;
  auto countdown = s.countdown;
  // Puts the show count and both fake behaviours back to their defaults; ShutdownAds ran first
  // because it needs the old presenter to close an open placeholder.
  s = AdsState{};
  s.presenter = presenter;
  s.realLoadDelay = delay;
  s.countdown = countdown;
}
void ShutdownAds() {
#ifdef __EMSCRIPTEN__
  ++webLoadGeneration;
#endif
  if (loadWorker) {
    {
      std::lock_guard lock(loadWorker->mutex);
      // Set under the mutex, so the worker cannot miss it between testing `stop` and going to
      // sleep.
      loadWorker->stop = true;
    }
    loadWorker->wake.notify_all();
    // Joined before the reset: the thread uses the LoadWorker's members, and destroying a joinable
    // std::thread ends the program.
    loadWorker->thread.join();
    loadWorker.reset();
  }
  auto& s = state();
  if (s.showing && s.presenter) s.presenter->CloseAd();
  s.showing.reset();
  s.fakeLoading.clear();
}
// The game has ended (quit, or the driver's restart): loads it asked for never report, as
// none would once its process is gone, so no handler reaches a component of the old game.
void ForgetPendingAds() {
  state().fakeLoading.clear();
  if (loadWorker) {
    std::lock_guard lock(loadWorker->mutex);
    loadWorker->pending.clear();
  }
}
void AdsTick() {
  auto& s = state();
  if (s.fakeLoading.empty()) return;
  auto now = Clock::Now();
  // The index moves on only past entries that stay, since an erase shifts the next one into its
  // place.
  for (size_t i = 0; i < s.fakeLoading.size();) {
    auto ad = s.fakeLoading[i];
    if (ad->fakeDue > now) {
      ++i;
      continue;
    }
    s.fakeLoading.erase(s.fakeLoading.begin() + static_cast<std::ptrdiff_t>(i));
    if (ad->phase != AdPhase::Loading) continue;
    // Read when the load completes, so a behaviour set after LoadAd still applies to it.
    if (s.loadBehaviour == Fakes::AdBehaviour::FailsToLoad) {
      ad->phase = AdPhase::Idle;
      Post(ad, AdEvent::FailedToLoad, Failure("the fake advertisement fails to load"));
    } else {
      Runtime::PostToMainThread([ad] {
        ad->phase = AdPhase::Loaded;
        Raise(ad, AdEvent::Loaded, {});
      });
    }
  }
}
// Load and show behaviour are held apart: setting FailsToLoad and then FailsToShow leaves both in
// force.
void SetFakeAdBehaviour(Fakes::AdBehaviour b) {
  if (b == Fakes::AdBehaviour::Loads || b == Fakes::AdBehaviour::FailsToLoad)
    state().loadBehaviour = b;
  else
    state().showBehaviour = b;
}
int AdShowCount() {
  return state().shows;
}
void SetRealAdLoadDelay(std::chrono::milliseconds d) {
  state().realLoadDelay = d;
}
void SetRealAdCountdown(std::chrono::milliseconds d) {
  state().countdown = d;
}
}  // namespace platform_detail

AdBase::AdBase(std::string_view unitId, bool rewarded) : state_(std::make_shared<AdState>()) {
  state_->sender.unitId = std::string(unitId);
  state_->sender.rewarded = rewarded;
}

// Drops only this handle's share of the state; a placeholder already on screen stays open and its
// events are still delivered.
AdBase::~AdBase() = default;

void AdBase::LoadAd(const AdRequest&) {
  auto& ad = state_;
  if (ad->phase == AdPhase::Showing) {
    Debug::LogWarning("Ads: load ignored while the advertisement is showing");
    return;
  }
  ad->phase = AdPhase::Loading;
  ++ad->loadTicket;
  if (platform_detail::FakeMode()) {
    ad->fakeDue = Clock::Now() + std::chrono::seconds(1);
    auto& pending = state().fakeLoading;
    // A repeated load only moves the due time of the entry already listed: loads at 0 s and 0.4 s
    // give one completion, at the first tick from 1.4 s on.
    if (std::find(pending.begin(), pending.end(), ad) == pending.end()) pending.push_back(ad);
  } else {
    QueueRealLoad(ad);
  }
}

bool AdBase::IsLoaded() const {
  return state_->phase == AdPhase::Loaded;
}

void AdBase::Show() {
  if (state_->phase != AdPhase::Loaded) {
    Post(state_, AdEvent::FailedToShow, Failure("the advertisement is not loaded"));
    return;
  }
  if (platform_detail::FakeMode())
    ShowFake(state_);
  else
    ShowReal(state_);
}

void AdBase::Subscribe(AdEvent event, Handler handler, Ref<Component> owner) {
  // Taken before `owner` is moved from in the next statement.
  bool owned = static_cast<bool>(owner);
  state_->subscriptions.push_back({event, std::move(handler), std::move(owner), owned});
}

const std::string& AdBase::unitId() const {
  return state_->sender.unitId;
}
bool AdBase::rewarded() const {
  return state_->sender.rewarded;
}

namespace Ads {

void Initialize(std::function<void()> onComplete) {
  Runtime::PostToMainThread([onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

// The pointer is not owned and survives ResetAds, so it must be replaced or set to null before the
// presenter goes away.
void SetPresenter(AdPresenter* presenter) {
  state().presenter = presenter;
}

std::optional<AdPlaceholderView> PlaceholderFrame() {
  auto& s = state();
  if (!s.showing) return std::nullopt;
  AdPlaceholderView v = View();
  if (v.secondsLeft <= 0 && !s.earned) {
    // Set before posting, so later frames do not grant the reward again. The view was built before
    // this, hence its own `closable` is corrected by hand.
    s.earned = true;
    v.closable = true;
    if (s.showing->sender.rewarded) Post(s.showing, AdEvent::UserEarnedReward, Reward());
  }
  return v;
}

// Works during the countdown as well; Closed is then raised without a reward having been earned.
void PressSkip() {
  ClosePlaceholder();
}

void PressClose() {
  if (state().showing && state().earned) ClosePlaceholder();
}

}  // namespace Ads

namespace Fakes {
void SetAdBehaviour(AdBehaviour b) {
  platform_detail::SetFakeAdBehaviour(b);
}
int AdShows() {
  return platform_detail::AdShowCount();
}
}  // namespace Fakes

}  // namespace vz
