// The doubling advertisement (before load, earned, closed early, failed show, failed load),
// the test-unit doubling of `AdMob`, the interstitial cadence and `DisattivaButton_with_ADMOB`,
// over the fake advertising service.
#include <gtest/gtest.h>

#include "game/services/advertising.h"
#include "platform/settings.h"
#include "tests/game_production/results_fixture.h"

namespace vz::test {
namespace {

constexpr const char* kRequestLog = "Effettuo richiesta per Reward video - risultati vlip";

PlayerDataClass Player() {
  PlayerDataClass r;
  r.nickname = "Ada";
  r.roomLevel = 1;
  r.coins = 100;
  return r;
}

class ResultAdsTest : public ResultsTest {
 protected:
  void OpenResult() { Open(0, {1000, 50, 40, 12, 7}); }  // 50 coins at level 0
  GameObject& Ads() { return *GameObject::Find("Advertising"); }
  RewardADSVlipResultRaddoppia& Doubling() {
    return *Ads().GetComponent<RewardADSVlipResultRaddoppia>();
  }
  bool Offered() const {
    return parts_.closeButton->gameObject().activeInHierarchy() &&
           parts_.rewardAdButton->gameObject().activeInHierarchy() &&
           !parts_.fattoButton->gameObject().activeInHierarchy();
  }
};

TEST_F(ResultAdsTest, ATapBeforeTheAdvertisementLoadedDoesNothing) {
  BootRoom(Player());
  OpenResult();
  Tap(parts_.rewardAdButton);
  Frames(30);
  EXPECT_EQ(Fakes::AdShows(), 0);
  EXPECT_FALSE(Doubling().wantToDuplicateVlipResults);
  EXPECT_FALSE(reward().watchedAdReward);
  EXPECT_TRUE(Offered());
  EXPECT_EQ(tempVar_->coinsTemp, 100);
}

TEST_F(ResultAdsTest, AnEarnedRewardDoublesAndPaysOnceThenOneFreshAdvertisementLoads) {
  BootRoom(Player());
  Seconds(1.2f);
  OpenResult();
  EXPECT_EQ(CountLog(kRequestLog), 1u);
  Tap(parts_.rewardAdButton);
  Frames(5);
  EXPECT_EQ(Fakes::AdShows(), 1);
  EXPECT_TRUE(reward().watchedAdReward);
  EXPECT_EQ(CoinsShown(), "100");
  EXPECT_EQ(tempVar_->coinsTemp, 200);
  EXPECT_EQ(ReadSave().coins, 200);
  EXPECT_TRUE(parts_.fattoButton->gameObject().activeInHierarchy());
  // Earned and closed both ended the show; one new advertisement was asked for.
  EXPECT_EQ(CountLog(kRequestLog), 2u);
  EXPECT_GT(CountLog("Ho terminato di guardare la pubblicità"), 0u);
  Tap(parts_.fattoButton);
  EXPECT_EQ(tempVar_->coinsTemp, 200);

  // The next result of the same room can be doubled again with the fresh advertisement.
  Seconds(1.2f);
  OpenResult();
  EXPECT_TRUE(Offered());
  Tap(parts_.rewardAdButton);
  Frames(5);
  EXPECT_EQ(Fakes::AdShows(), 2);
  EXPECT_EQ(tempVar_->coinsTemp, 300);
}

struct UnearnedCase {
  const char* what;
  Fakes::AdBehaviour show;
  int shows;  // a failed show is not counted as shown
};

// Closed early or not shown at all: nothing is doubled or paid, the panel stays offered and
// a fresh advertisement loads, which a later tap shows.
TEST_F(ResultAdsTest, AnUnearnedShowPaysNothingAndLoadsAFreshAdvertisement) {
  const UnearnedCase cases[] = {
      {"closed early", Fakes::AdBehaviour::ClosesEarly, 1},
      {"failed to show", Fakes::AdBehaviour::FailsToShow, 0},
  };
  for (const UnearnedCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    BootRoom(Player());
    Seconds(1.2f);
    OpenResult();
    Fakes::SetAdBehaviour(c.show);
    Tap(parts_.rewardAdButton);
    Seconds(1);  // well past the moment a late request would have come
    EXPECT_EQ(Fakes::AdShows(), c.shows);
    EXPECT_FALSE(reward().watchedAdReward);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(CoinsShown(), "50");
    EXPECT_EQ(tempVar_->coinsTemp, 100);
    EXPECT_EQ(CountLog(kRequestLog), 2u);
    // The fresh one is shown by the next tap and, watched, doubles.
    Fakes::SetAdBehaviour(Fakes::AdBehaviour::Earns);
    Seconds(0.5f);
    Tap(parts_.rewardAdButton);
    Frames(5);
    EXPECT_EQ(Fakes::AdShows(), c.shows + 1);
    EXPECT_EQ(tempVar_->coinsTemp, 200);
  }
}

TEST_F(ResultAdsTest, AFailedLoadIsTriedAgainLater) {
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::FailsToLoad);
  BootRoom(Player());
  Seconds(1.5f);
  EXPECT_GT(CountLog("Reward video risultati vlip non caricato"), 0u);
  EXPECT_EQ(CountLog(kRequestLog), 1u);
  Seconds(kAdReloadDelaySeconds - 3);
  EXPECT_EQ(CountLog(kRequestLog), 1u);
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::Loads);
  Seconds(3);
  EXPECT_EQ(CountLog(kRequestLog), 2u);
  Seconds(1.2f);
  OpenResult();
  Tap(parts_.rewardAdButton);
  Frames(5);
  EXPECT_EQ(Fakes::AdShows(), 1);
  EXPECT_EQ(tempVar_->coinsTemp, 200);
}

// With "adsTestMode" on, the control shows AdMob's test advertisement, whose earned reward
// doubles the result on show; closed early it pays nothing.
TEST_F(ResultAdsTest, TestModeDoublesThroughAdMob) {
  InstallWithSettings(R"({"adsTestMode": true})");
  BootRoom(Player());
  AdMob* admob = Ads().GetComponent<AdMob>();
  ASSERT_NE(admob, nullptr);
  EXPECT_EQ(Ads().GetComponent<RewardADSVlipResultRaddoppia>(), nullptr);
  EXPECT_EQ(admob->adRewardIDTest, Settings::Get(Settings::kAdsRewardedTest));
  Seconds(1.2f);
  OpenResult();
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::ClosesEarly);
  Tap(parts_.rewardAdButton);
  Seconds(1.2f);
  EXPECT_EQ(Fakes::AdShows(), 1);
  EXPECT_TRUE(Offered());
  EXPECT_EQ(tempVar_->coinsTemp, 100);
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::Earns);
  Tap(parts_.rewardAdButton);
  Frames(5);
  EXPECT_EQ(Fakes::AdShows(), 2);
  EXPECT_TRUE(reward().watchedAdReward);
  EXPECT_EQ(tempVar_->coinsTemp, 200);
  EXPECT_GT(CountLog("AdMob script: raddoppio i reward"), 0u);
  // A fresh test advertisement is loading on the return, and loaded a second later.
  ASSERT_TRUE(admob->videoReward);
  EXPECT_FALSE(admob->videoReward->IsLoaded());
  Seconds(1.2f);
  EXPECT_TRUE(admob->videoReward->IsLoaded());
}

// Two calls at once show one interstitial; once it has closed nothing loads again in that scene
// (one per visit of the room), and the next load of the scene has a fresh one.
TEST_F(ResultAdsTest, AnInterstitialShowsOncePerLoadOfItsScene) {
  BootRoom(Player());
  Seconds(1.2f);
  AdMobV2& interstitial = *Ads().GetComponent<AdMobV2>();
  interstitial.ShowInterstitial();
  interstitial.ShowInterstitial();
  Frames(3);
  EXPECT_EQ(Fakes::AdShows(), 1);
  Seconds(5);
  interstitial.ShowInterstitial();  // spent, and nothing new loaded
  Frames(3);
  EXPECT_EQ(Fakes::AdShows(), 1);
  EXPECT_EQ(CountLog("Avvio richiesta Interstitial"), 1u);
  runtime_->Quit();
  runtime_.reset();
  BootRoom(Player());
  Seconds(1.2f);
  Ads().GetComponent<AdMobV2>()->ShowInterstitial();
  Frames(3);
  EXPECT_EQ(Fakes::AdShows(), 2);
}

struct CadenceCase {
  int32_t stored;  // -1: absent
  int32_t after;
  bool shows;
};

TEST_F(ResultAdsTest, EveryFourthCloseAsksForAnInterstitial) {
  const CadenceCase cases[] = {{-1, 1, false}, {0, 1, false}, {1, 2, false}, {2, 3, false},
                               {3, 0, true},   {4, 4, false}, {9, 9, false}};
  BootRoom(Player());
  Seconds(1.2f);
  auto& cadence = *Ads().GetComponent<Vlip_MostraInterstitial>();
  int shows = 0;
  for (const CadenceCase& c : cases) {
    if (c.stored >= 0) PlayerPrefs::SetInt(pref::VlipCounter, c.stored);
    cadence.CounterVlip();
    Seconds(1.5f);  // the interstitial closes
    shows += c.shows ? 1 : 0;
    EXPECT_EQ(PlayerPrefs::GetInt(pref::VlipCounter), c.after) << c.stored;
    EXPECT_EQ(Fakes::AdShows(), shows) << c.stored;
  }
}

// Closing results: the fourth close of a stay in the room shows one; the eighth asks again,
// but the stay's one interstitial is spent.
TEST_F(ResultAdsTest, ClosingResultsShowsOneInterstitialPerStayInTheRoom) {
  BootRoom(Player());
  Seconds(1.2f);
  for (int vlip = 1; vlip <= 8; ++vlip) {
    OpenResult();
    Tap(parts_.closeButton);
    Seconds(1.5f);
    EXPECT_EQ(Fakes::AdShows(), vlip >= 4 ? 1 : 0) << vlip;
  }
  EXPECT_EQ(CountLog("mostro l'interstial"), 2u);
  EXPECT_EQ(tempVar_->uploadedVlipsTemp, 8);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::VlipCounter), 0);
}

TEST_F(ResultAdsTest, AnInterstitialNotLoadedShowsNothingButTheCountStillResets) {
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::FailsToLoad);
  BootRoom(Player());
  Seconds(1.2f);
  PlayerPrefs::SetInt(pref::VlipCounter, 3);
  Ads().GetComponent<Vlip_MostraInterstitial>()->CounterVlip();
  Frames(5);
  EXPECT_EQ(Fakes::AdShows(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::VlipCounter), 0);
}

TEST_F(ResultAdsTest, ConfirmingAWatchedRewardLeavesOnlyTheConfirmationButton) {
  BootRoom(Player());
  GameObject& holder = GameObject::Create("RewardButtons");
  GameObject& reward = GameObject::Create("Reward", &holder.transform());
  GameObject& close = GameObject::Create("Close", &holder.transform());
  GameObject& done = GameObject::Create("Done", &holder.transform());
  done.SetActive(false);
  auto& switcher = holder.AddComponent<DisattivaButton_with_ADMOB>();
  switcher.rewardButton = &reward;
  switcher.closePanelButton = &close;
  switcher.fattoButton = &done;
  Frames(1);
  EXPECT_GT(CountLog("[info] -"), 0u);
  switcher.RewardGuardata();
  EXPECT_FALSE(reward.activeSelf());
  EXPECT_FALSE(close.activeSelf());
  EXPECT_TRUE(done.activeSelf());
  reward.SetActive(true);
  switcher.DisattivaRewardButton();
  EXPECT_FALSE(reward.activeSelf());
  EXPECT_TRUE(done.activeSelf());
}

}  // namespace
}  // namespace vz::test
