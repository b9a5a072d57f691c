// The result panel in a scene: drawing with chosen draws, the verdict, the texts and the
// chat's likes, paying once by the close control, doubling once, and closing.
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "platform/localization.h"
#include "tests/game_production/results_fixture.h"

namespace vz::test {
namespace {

PlayerDataClass Player(int room, int32_t coins = 100) {
  PlayerDataClass r;
  r.nickname = "Ada";
  r.roomLevel = room;
  r.coins = coins;
  r.likes = 5;
  r.followers = 3;
  return r;
}

class ResultPanelTest : public ResultsTest {};

TEST_F(ResultPanelTest, DrawsRaisesAndShowsTheResultOfTheSelectedCategory) {
  PlayerDataClass p = Player(1);
  p.entertainmentLevel = 10;
  BootRoom(p);
  Open(0, {1000, 50, 40, 12, 7});
  EXPECT_EQ(ViewsShown(), "1120");
  EXPECT_EQ(CoinsShown(), "60");
  EXPECT_EQ(LikesShown(), "45");          // 44.8
  EXPECT_EQ(FollowersShown(), "13");      // 13.44
  EXPECT_EQ(reward().commentsResult, 8);  // 7.84
  EXPECT_EQ(PlayerPrefs::GetFloat(pref::likesRewardVlip), 45);
  EXPECT_EQ(Shown("Box/VerdictRibbon/RisultatiText"), Localization::Get("RisultatoNormale"));
  EXPECT_EQ(Shown("Box/CategoriaText"), Localization::Get("IntrattenimentoNomeUpgradeTab"));
  EXPECT_EQ(Shown("Box/LevelPill/LivelloCategoriaText"), "10");
  EXPECT_FALSE(reward().perTeOutcome);
  EXPECT_TRUE(parts_.rewardAdButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(parts_.closeButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(parts_.fattoButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ResultPanelTest, ForYouOutcomeRaisesAllFiveNumbersByForty) {
  PlayerDataClass p = Player(1);
  p.entertainmentLevel = 10;
  BootRoom(p);
  Open(0, {1000, 50, 40, 12, 7}, 994);
  EXPECT_EQ(ViewsShown(), "1568");
  EXPECT_EQ(CoinsShown(), "84");
  EXPECT_EQ(LikesShown(), "63");
  EXPECT_EQ(FollowersShown(), "18");
  EXPECT_EQ(reward().commentsResult, 11);  // 8 -> 11.2
  EXPECT_TRUE(reward().perTeOutcome);
  EXPECT_EQ(Shown("Box/VerdictRibbon/RisultatiText"), Localization::Get("RisultatoPerTe"));
  EXPECT_TRUE(
      parts_.panel->transform().Find("Box/VerdictRibbon/PerTeStars")->gameObject().activeSelf());
}

// An outcome of 1000 (never drawn, but queued here) is not a trend: no trend is offered.
TEST_F(ResultPanelTest, OutcomeDrawsOutsideTheForYouBandAreNormal) {
  BootRoom(Player(1));
  for (int32_t outcome : {0, 993, 1000}) {
    Open(0, {1000, 50, 40, 12, 7}, outcome);
    EXPECT_EQ(ViewsShown(), "1000") << outcome;
    EXPECT_FALSE(reward().perTeOutcome) << outcome;
    parts_.panel->SetActive(false);
  }
}

TEST_F(ResultPanelTest, EntertainmentNeverShowsFewerViewsThanLikesOtherCategoriesMay) {
  BootRoom(Player(2));
  Open(0, {100, 10, 150, 1, 1});
  EXPECT_EQ(ViewsShown(), "250");
  parts_.panel->SetActive(false);
  Open(1, {100, 10, 150, 1, 1});
  EXPECT_EQ(ViewsShown(), "100");
  EXPECT_EQ(Shown("Box/CategoriaText"), Localization::Get("VoiceOverNomeUpgradeTab"));
}

TEST_F(ResultPanelTest, LevelZeroRoundsEachDrawHalfToEven) {
  BootRoom(Player(1));
  Open(0, {2.5f, 3.5f, 0.5f, 1.5f, 2.5f});
  EXPECT_EQ(ViewsShown(), "2");
  EXPECT_EQ(CoinsShown(), "4");
  EXPECT_EQ(LikesShown(), "0");
  EXPECT_EQ(FollowersShown(), "2");
  EXPECT_EQ(reward().commentsResult, 2);
}

TEST_F(ResultPanelTest, CloseControlPaysOnceSavesAndCountsTheVlip) {
  BootRoom(Player(1, 100));
  Open(0, {1000, 50, 40, 12, 7});
  PlayerPrefs::SetInt(pref::InReward, 1);
  Tap(parts_.closeButton);
  EXPECT_EQ(tempVar_->coinsTemp, 150);
  EXPECT_EQ(tempVar_->likesTemp, 45);
  EXPECT_EQ(tempVar_->followersTemp, 15);
  EXPECT_EQ(tempVar_->uploadedVlipsTemp, 1);
  // The payment is in the file at once, not only at the next save point.
  PlayerDataClass saved = ReadSave();
  EXPECT_EQ(saved.coins, 150);
  EXPECT_EQ(saved.likes, 45);
  EXPECT_EQ(saved.followers, 15);
  EXPECT_EQ(saved.uploadedVlips, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::InReward), 0);
  EXPECT_FALSE(parts_.panel->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(pref::VlipCounter), 1);
  // Closing again (a second call while the same result is on show) pays nothing more.
  reward().ChiudiRisultato();
  EXPECT_EQ(tempVar_->coinsTemp, 150);
  EXPECT_EQ(tempVar_->uploadedVlipsTemp, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::VlipCounter), 1);
}

TEST_F(ResultPanelTest, EachResultIsPaidByItsOwnCloseOnly) {
  BootRoom(Player(1, 0));
  Open(0, {1000, 50, 40, 12, 7});
  Tap(parts_.closeButton);
  Open(0, {1000, 70, 40, 12, 7});
  EXPECT_EQ(CoinsShown(), "70");
  Tap(parts_.closeButton);
  EXPECT_EQ(tempVar_->coinsTemp, 120);
  EXPECT_EQ(tempVar_->uploadedVlipsTemp, 2);
  EXPECT_EQ(ReadSave().coins, 120);
}

// The worked doubling: 1568 views, 84 coins, 40 likes, 12 followers, 10 comments.
TEST_F(ResultPanelTest, DoublingDoublesFourNumbersPaysOnceAndLeavesOnlyDone) {
  BootRoom(Player(1, 100));
  Open(0, {1000, 50, 40, 12, 7});
  Reward_Script& r = reward();
  r.viewsResult = 1568;
  r.coinsResult = 84;
  r.likesResult = 40;
  r.followersResult = 12;
  r.commentsResult = 10;
  RewardADSVlipResultRaddoppia* ad = r.rewardVideoClass.Get();
  ASSERT_NE(ad, nullptr);
  ad->wantToDuplicateVlipResults = true;
  Frames(1);
  EXPECT_FALSE(ad->wantToDuplicateVlipResults);
  EXPECT_TRUE(r.watchedAdReward);
  EXPECT_EQ(ViewsShown(), "3136");
  EXPECT_EQ(CoinsShown(), "168");
  EXPECT_EQ(LikesShown(), "80");
  EXPECT_EQ(FollowersShown(), "24");
  EXPECT_EQ(r.commentsResult, 10);
  EXPECT_EQ(PlayerPrefs::GetFloat(pref::likesRewardVlip), 80);
  EXPECT_EQ(tempVar_->coinsTemp, 268);
  EXPECT_EQ(tempVar_->likesTemp, 85);
  EXPECT_EQ(tempVar_->followersTemp, 27);
  EXPECT_EQ(ReadSave().coins, 268);
  EXPECT_FALSE(parts_.closeButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(parts_.rewardAdButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(parts_.fattoButton->gameObject().activeInHierarchy());

  // A second request (the same show's, or a late one) is dropped.
  ad->wantToDuplicateVlipResults = true;
  Frames(1);
  EXPECT_EQ(CoinsShown(), "168");
  EXPECT_EQ(tempVar_->coinsTemp, 268);
  r.RaddoppiaGuadagniReward();
  EXPECT_EQ(tempVar_->coinsTemp, 268);

  // Done only closes: nothing more is paid; the vlip is counted once.
  Tap(parts_.fattoButton);
  EXPECT_EQ(tempVar_->coinsTemp, 268);
  EXPECT_EQ(tempVar_->uploadedVlipsTemp, 1);
  EXPECT_FALSE(parts_.panel->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(pref::VlipCounter), 1);

  // The next result starts with the close and advertisement controls again.
  Open(0, {1000, 50, 40, 12, 7});
  EXPECT_FALSE(reward().watchedAdReward);
  EXPECT_TRUE(parts_.closeButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(parts_.rewardAdButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(parts_.fattoButton->gameObject().activeInHierarchy());
}

TEST_F(ResultPanelTest, ARequestLeftFromBeforeDoesNotDoubleANewResult) {
  BootRoom(Player(1, 100));
  RewardADSVlipResultRaddoppia* ad = reward().rewardVideoClass.Get();
  ASSERT_NE(ad, nullptr);
  ad->wantToDuplicateVlipResults = true;  // raised while no result was on show
  Open(0, {1000, 50, 40, 12, 7});
  Frames(2);
  EXPECT_FALSE(reward().watchedAdReward);
  EXPECT_EQ(CoinsShown(), "50");
  EXPECT_EQ(tempVar_->coinsTemp, 100);
}

TEST_F(ResultPanelTest, ARewardArrivingAfterTheResultWasPaidPaysNothing) {
  BootRoom(Player(1, 100));
  Open(0, {1000, 50, 40, 12, 7});
  Reward_Script& r = reward();
  r.ChiudiRisultato();  // paid by the close control; the panel is still up this frame
  EXPECT_EQ(tempVar_->coinsTemp, 150);
  r.RaddoppiaGuadagniReward();
  EXPECT_EQ(tempVar_->coinsTemp, 150);
  EXPECT_FALSE(r.watchedAdReward);
}

// A category the room does not offer draws nothing: the panel shows zeros and pays nothing,
// rather than paying the previous result a second time.
TEST_F(ResultPanelTest, ACategoryTheRoomDoesNotOfferDrawsAndPaysNothing) {
  BootRoom(Player(1, 100));
  Open(0, {1000, 50, 40, 12, 7});
  Tap(parts_.closeButton);
  ASSERT_EQ(tempVar_->coinsTemp, 150);
  OpenWithoutDraws(3);
  EXPECT_EQ(ViewsShown(), "0");
  EXPECT_EQ(CoinsShown(), "0");
  EXPECT_EQ(PlayerPrefs::GetFloat(pref::likesRewardVlip), 0);
  EXPECT_FALSE(parts_.rewardAdButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(CountLog("offers no category 3") > 0);
  Tap(parts_.closeButton);
  EXPECT_EQ(tempVar_->coinsTemp, 150);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::InReward), 0);
}

TEST_F(ResultPanelTest, AnAssetWithoutTheCategoryArrayLogsAndPaysNothing) {
  BootRoom(Player(2, 100));
  reward().roomJSON[1] = R"({"intrattenimento": [{"minCoinsIntrattenimento": 5}]})";
  OpenWithoutDraws(1);
  EXPECT_GT(CountLog("'voiceOver' is missing or empty"), 0u);
  Tap(parts_.closeButton);
  EXPECT_EQ(tempVar_->coinsTemp, 100);
  reward().roomJSON[1] = "not json";
  OpenWithoutDraws(0);
  EXPECT_GT(CountLog("result range asset of room 2"), 0u);
  EXPECT_EQ(CoinsShown(), "0");
}

// Each result reads the room's asset as it stands at that moment: one read the same text again
// draws the same, one after the text changed reads the change.
TEST_F(ResultPanelTest, EachResultReadsTheRoomsAssetAsItStandsThen) {
  BootRoom(Player(2, 100));
  const std::string shipped = reward().roomJSON[1];
  Open(0, {1000, 50, 40, 12, 7});
  const std::string first = CoinsShown();
  EXPECT_NE(first, "0");
  Tap(parts_.closeButton);
  Open(0, {1000, 50, 40, 12, 7});
  EXPECT_EQ(CoinsShown(), first);
  Tap(parts_.closeButton);
  EXPECT_EQ(CountLog("result range asset of room 2"), 0u);
  reward().roomJSON[1] = "not json";
  OpenWithoutDraws(0);
  const size_t errors = CountLog("result range asset of room 2");
  EXPECT_GT(errors, 0u);
  EXPECT_EQ(CoinsShown(), "0");
  Tap(parts_.closeButton);
  reward().roomJSON[1] = shipped;
  Open(0, {1000, 50, 40, 12, 7});
  EXPECT_EQ(CoinsShown(), first);
  EXPECT_EQ(CountLog("result range asset of room 2"), errors);
}

TEST_F(ResultPanelTest, HugePaymentsSaturateInsteadOfWrapping) {
  BootRoom(Player(1, 2147483000));
  Open(0, {1000, 5000, 40, 12, 7});
  Tap(parts_.closeButton);
  EXPECT_EQ(tempVar_->coinsTemp, 2147483647);
}

}  // namespace
}  // namespace vz::test
