// The advertising service: hand-over to the main thread at step 9, the fake's behaviours,
// and the desktop placeholder's pause, countdown, reward and close.
#include "platform/ads.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "helpers.h"
#include "platform/internal.h"

namespace vz {
namespace {

using test::PlatformTest;

// Records application events and the frame of its last LateUpdate.
class Recorder : public Component {
 public:
  VZ_COMPONENT(Recorder)
  void LateUpdate() override { lateUpdateFrame = Time::frameCount(); }
  // Pause and focus share one list, so a test can check the order between the two kinds of event
  // as well as their presence.
  void OnApplicationPause(bool p) override { events.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { events.push_back(f ? "focus" : "unfocus"); }
  // No frame has this number, so a recorder that has not run cannot match the current frame.
  int lateUpdateFrame = -1;
  std::vector<std::string> events;
};

class AdsTest : public PlatformTest {
 protected:
  // The platform is installed before the runtime exists and attached before Boot. recorder_ is
  // filled when the scene is built, so it is valid only after Boot, and a second Boot replaces it
  // with the new scene's object.
  void Start(bool fake) {
    Install(fake);
    SceneManager::RegisterScene("ads-test", [this] {
      recorder_ = &GameObject::Create("Recorder").AddComponent<Recorder>();
    });
    runtime_ = std::make_unique<Runtime>();
    Platform::AttachToRuntime();
    runtime_->Boot("ads-test");
    Frame();
  }
  void TearDown() override {
    // A test may already have destroyed its runtime, hence the check. Quit comes before the reset
    // so the game ends while the runtime still exists.
    if (runtime_) runtime_->Quit();
    runtime_.reset();
    // The delays outlive a single test, so the short ones some tests set are put back to 1000 and
    // 5000 milliseconds.
    platform_detail::SetRealAdLoadDelay(std::chrono::milliseconds(1000));
    platform_detail::SetRealAdCountdown(std::chrono::milliseconds(5000));
    PlatformTest::TearDown();
  }
  void Frame() { runtime_->Frame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Subscribes to every event, writing its name into `log`.
  void SubscribeAll(AdBase& ad, std::vector<std::string>& log, Ref<Component> owner = {}) {
    const std::pair<AdEvent, const char*> all[] = {{AdEvent::Loaded, "loaded"},
                                                   {AdEvent::FailedToLoad, "failed-to-load"},
                                                   {AdEvent::FailedToShow, "failed-to-show"},
                                                   {AdEvent::Closed, "closed"},
                                                   {AdEvent::UserEarnedReward, "earned"}};
    // Handlers hold log by reference, so it must outlive any event still on its way. An empty
    // owner leaves them tied to no component.
    for (auto [event, name] : all)
      ad.Subscribe(
          event,
          [&log, name = std::string(name)](const AdSender&, const AdEventArgs&) {
            log.push_back(name);
          },
          owner);
  }

  std::unique_ptr<Runtime> runtime_;
  Recorder* recorder_ = nullptr;
};

TEST_F(AdsTest, EventsFromTheLoadThreadRunOnTheMainThreadAtStepNine) {
  // The load takes 30 ms and the test sleeps for 100 ms without a frame, so the load has time to
  // finish while its completion stays queued.
  platform_detail::SetRealAdLoadDelay(std::chrono::milliseconds(30));
  Start(false);
  auto main = std::this_thread::get_id();
  RewardedAd ad("unit");
  int calls = 0;
  ad.Subscribe(AdEvent::Loaded, [&](const AdSender& sender, const AdEventArgs&) {
    ++calls;
    EXPECT_EQ(std::this_thread::get_id(), main);
    // The recorder notes the frame number in LateUpdate; equality here proves that LateUpdate has
    // already run in the frame delivering the event.
    EXPECT_EQ(recorder_->lateUpdateFrame, Time::frameCount())
        << "after LateUpdate of the same frame";
    EXPECT_EQ(sender.unitId, "unit");
    EXPECT_TRUE(ad.IsLoaded());
  });
  ad.LoadAd(AdRequest::Builder().Build());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(ad.IsLoaded()) << "the completion waits for a frame";
  EXPECT_EQ(calls, 0);
  Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(AdsTest, TheFakeLoadsAfterOneSecondOfWallTime) {
  Start(true);
  RewardedAd ad("unit");
  std::vector<std::string> log;
  SubscribeAll(ad, log);
  ad.LoadAd(AdRequest::Builder().Build());
  // The fake's clock moves with the frames: 55 frames of 1/60 s make about 0.92 s, short of the
  // second, and 10 more bring it to about 1.08 s.
  Frames(55);
  EXPECT_FALSE(ad.IsLoaded());
  Frames(10);
  EXPECT_TRUE(ad.IsLoaded());
  EXPECT_EQ(log, std::vector<std::string>{"loaded"});
  // A clock jump without frames completes it at the next frame.
  RewardedAd other("unit2");
  other.LoadAd({});
  Fakes::AdvanceClock(5);
  EXPECT_FALSE(other.IsLoaded());
  Frame();
  EXPECT_TRUE(other.IsLoaded());
}

TEST_F(AdsTest, LoadsInFlightEndWithTheGame) {
  for (bool fake : {true, false}) {
    SCOPED_TRACE(fake ? "fake" : "desktop");
    platform_detail::SetRealAdLoadDelay(std::chrono::milliseconds(50));
    Start(fake);
    RewardedAd ad("unit");
    std::vector<std::string> log;
    SubscribeAll(ad, log);  // no owner: a handler of the old game would run on a dead object
    ad.LoadAd(AdRequest::Builder().Build());
    runtime_->Quit();
    // The driver's restart: a new game in the same process.
    Platform::AttachToRuntime();
    runtime_->Boot("ads-test");
    // The wait outlasts both kinds of load: 90 frames are 1.5 s for the fake's one-second load,
    // and 90 sleeps of 2 ms are at least 180 ms for the 50 ms thread.
    for (int i = 0; i < 90; ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_FALSE(ad.IsLoaded());
    runtime_->Quit();
    // Each round takes the game and the platform down completely, because Start installs and
    // creates both again.
    runtime_.reset();
    Platform::Shutdown();
  }
}

TEST_F(AdsTest, TheFakeFollowsTheAdsCommand) {
  struct Case {
    const char* name;
    Fakes::AdBehaviour load, show;
    bool rewarded;
    std::vector<std::string> events;  // after the show
    int shows;
    bool paused;  // the game went through focus/pause and back
  };
  const Case cases[] = {
      {"earns",
       Fakes::AdBehaviour::Loads,
       Fakes::AdBehaviour::Earns,
       true,
       {"earned", "closed"},
       1,
       true},
      {"closes early",
       Fakes::AdBehaviour::Loads,
       Fakes::AdBehaviour::ClosesEarly,
       true,
       {"closed"},
       1,
       true},
      {"fails to show",
       Fakes::AdBehaviour::Loads,
       Fakes::AdBehaviour::FailsToShow,
       true,
       {"failed-to-show"},
       0,
       false},
      {"interstitial earns nothing",
       Fakes::AdBehaviour::Loads,
       Fakes::AdBehaviour::Earns,
       false,
       {"closed"},
       1,
       true},
      {"fails to load",
       Fakes::AdBehaviour::FailsToLoad,
       Fakes::AdBehaviour::Earns,
       true,
       {"failed-to-show"},
       0,
       false},
  };
  Start(true);
  int shows = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Load and show behaviours share one setter but are kept apart, so the second call does not
    // undo the first.
    Fakes::SetAdBehaviour(c.load);
    Fakes::SetAdBehaviour(c.show);
    std::unique_ptr<AdBase> ad;
    if (c.rewarded)
      ad = std::make_unique<RewardedAd>("r");
    else
      ad = std::make_unique<InterstitialAd>("i");
    std::vector<std::string> log;
    SubscribeAll(*ad, log);
    ad->LoadAd(AdRequest::Builder().Build());
    // Seventy frames are about 1.17 s, past the fake's one-second load.
    Frames(70);
    bool loads = c.load == Fakes::AdBehaviour::Loads;
    EXPECT_EQ(ad->IsLoaded(), loads);
    EXPECT_EQ(log, std::vector<std::string>{loads ? "loaded" : "failed-to-load"});
    log.clear();
    recorder_->events.clear();
    // Show is called even after a failed load; the refusal then arrives as a failed-to-show event
    // instead of a return value.
    ad->Show();
    EXPECT_TRUE(log.empty()) << "handlers wait for the frame";
    Frame();
    // The events of one show may be spread over two frames, so a second frame runs only if some
    // are still due.
    if (c.events.size() > log.size()) Frame();
    EXPECT_EQ(log, c.events);
    // The fake's count runs on across the cases, so the expected total is added up instead of
    // compared per case.
    shows += c.shows;
    EXPECT_EQ(Fakes::AdShows(), shows);
    std::vector<std::string> pauseCycle = {"unfocus", "pause", "resume", "focus"};
    EXPECT_EQ(recorder_->events, c.paused ? pauseCycle : std::vector<std::string>{});
    EXPECT_FALSE(runtime_->paused());
    EXPECT_FALSE(ad->IsLoaded()) << "an advertisement is shown once";
  }
  // Leaves the fake loading and earning, which is what the other tests expect of it.
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::Loads);
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::Earns);
}

TEST_F(AdsTest, AShownAdvertisementReportsEvenAfterItsHandleIsDropped) {
  Start(true);
  std::vector<std::string> log;
  auto ad = std::make_unique<RewardedAd>("r");
  SubscribeAll(*ad, log);
  ad->LoadAd({});
  Frames(70);
  log.clear();
  // The show is only requested here and its events are still to come, so dropping the handle next
  // must not take the handlers with it.
  ad->Show();
  ad.reset();  // the component replaced its handle, as AdMob does on reward
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"earned", "closed"}));
}

TEST_F(AdsTest, HandlersOfADestroyedOwnerAreSkipped) {
  Start(true);
  std::vector<std::string> owned, free;
  RewardedAd ad("r");
  GameObject& holder = GameObject::Create("Holder");
  Recorder& owner = holder.AddComponent<Recorder>();
  SubscribeAll(ad, owned, Ref<Component>(&owner));
  SubscribeAll(ad, free);
  ad.LoadAd({});
  // The owner goes while the load is in flight. Both sets of handlers sit on the same
  // advertisement, so the unowned set proves that the event was delivered and the owned set was
  // skipped.
  Destroy(holder);
  Frames(70);
  EXPECT_TRUE(owned.empty());
  EXPECT_EQ(free, std::vector<std::string>{"loaded"});
}

TEST_F(AdsTest, InitialiseCallsBackOnTheMainThread) {
  Start(true);
  bool done = false;
  Ads::Initialize([&] { done = true; });
  // Even the fake does not call back from inside Initialize, so callers cannot count on being
  // ready when it returns.
  EXPECT_FALSE(done);
  Frame();
  EXPECT_TRUE(done);
}

// Counts the calls and draws nothing; the tests act as the player through Ads::PressClose and
// Ads::PressSkip.
class FakePresenter : public AdPresenter {
 public:
  void OpenAd(const AdPlaceholderView& v) override {
    ++opened;
    rewarded = v.rewarded;
  }
  void CloseAd() override { ++closed; }
  int opened = 0, closed = 0;
  bool rewarded = false;
};

class PlaceholderTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The delays and the presenter are set before Start, so the first load already uses the short
    // delay.
    platform_detail::SetRealAdLoadDelay(std::chrono::milliseconds(10));
    platform_detail::SetRealAdCountdown(std::chrono::milliseconds(200));
    Ads::SetPresenter(&presenter_);
    Start(false);
    SubscribeAll(ad_, log_);
    ad_.LoadAd({});
    // The load finishes on another thread in real time and a frame delivers it, so the loop sleeps
    // and then runs a frame. The limit of 200 rounds makes a load that does not arrive fail the
    // test instead of hanging it.
    for (int i = 0; i < 200 && !ad_.IsLoaded(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Frame();
    }
    EXPECT_TRUE(ad_.IsLoaded());
    // Drops the loaded event and the start-up events, so the tests see just what the show causes.
    log_.clear();
    recorder_->events.clear();
  }
  void TearDown() override {
    // The service holds a plain pointer to presenter_, so it is withdrawn before the fixture and
    // its members are destroyed.
    Ads::SetPresenter(nullptr);
    AdsTest::TearDown();
  }
  FakePresenter presenter_;
  // Built with the fixture, before Start installs the platform, and destroyed after TearDown, so
  // its construction and destruction must not need a running game.
  RewardedAd ad_{"rewarded-unit"};
  std::vector<std::string> log_;
};

TEST_F(PlaceholderTest, WatchedToTheEndPausesCountsDownEarnsAndResumes) {
  ad_.Show();
  EXPECT_EQ(presenter_.opened, 0) << "covers the game after the frame";
  Frame();
  EXPECT_EQ(presenter_.opened, 1);
  EXPECT_TRUE(presenter_.rewarded);
  EXPECT_TRUE(runtime_->paused());
  EXPECT_EQ(recorder_->events, (std::vector<std::string>{"unfocus", "pause"}));
  auto view = Ads::PlaceholderFrame();
  ASSERT_TRUE(view);
  EXPECT_GT(view->secondsLeft, 0.0f);
  EXPECT_FALSE(view->closable);
  Ads::PressClose();  // not yet allowed
  EXPECT_TRUE(Ads::PlaceholderFrame());
  // 250 ms outlasts the 200 ms countdown. No frame runs meanwhile, so the countdown follows real
  // time and goes on while the game is paused.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  view = Ads::PlaceholderFrame();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->secondsLeft, 0.0f);
  EXPECT_TRUE(view->closable);
  // Closing works at once: the view goes, the presenter is told and the game resumes without a
  // frame. The reward and closed events are what wait for the next one.
  Ads::PressClose();
  EXPECT_FALSE(Ads::PlaceholderFrame());
  EXPECT_EQ(presenter_.closed, 1);
  EXPECT_FALSE(runtime_->paused());
  EXPECT_EQ(recorder_->events, (std::vector<std::string>{"unfocus", "pause", "resume", "focus"}));
  EXPECT_TRUE(log_.empty()) << "events reach the game at its next frame";
  Frame();
  EXPECT_EQ(log_, (std::vector<std::string>{"earned", "closed"}));
  EXPECT_EQ(Fakes::AdShows(), 1);
}

TEST_F(PlaceholderTest, SkippedEarlyClosesWithoutReward) {
  ad_.Show();
  Frame();
  ASSERT_TRUE(Ads::PlaceholderFrame());
  // Skipping is allowed while the countdown still runs, unlike closing, and costs the reward.
  Ads::PressSkip();
  EXPECT_FALSE(runtime_->paused());
  Frame();
  EXPECT_EQ(log_, std::vector<std::string>{"closed"});
  // The spent advertisement cannot be shown again.
  EXPECT_FALSE(ad_.IsLoaded());
  ad_.Show();
  Frame();
  EXPECT_EQ(log_, (std::vector<std::string>{"closed", "failed-to-show"}));
}

TEST_F(PlaceholderTest, WithoutAWindowTheShowFails) {
  // The presenter is removed after the load in SetUp, so the advertisement is ready and the
  // missing window is the sole cause of the failure.
  Ads::SetPresenter(nullptr);
  ad_.Show();
  Frame();
  EXPECT_EQ(log_, std::vector<std::string>{"failed-to-show"});
  EXPECT_FALSE(runtime_->paused());
  // Mark 0 searches the log from its beginning, so no mark has to be taken before the show.
  EXPECT_TRUE(Fakes::LogContainsSince(0, "no window"));
}

}  // namespace
}  // namespace vz
