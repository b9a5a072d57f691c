// The extra-coins offer: its amounts, and one payment per opening after a watched advertisement.
#include <limits>

#include "economy_fixture.h"
#include "platform/localization.h"
#include "platform/random.h"

namespace vz::test {
namespace {

// Checks the offer amount and the capped addition as plain functions, then plays the offer through
// a booted scene. The scene tests boot a record, let time pass so that the advertisement loads,
// open the panel, show the advertisement and run frames. They read the result from the shared
// tempVar_ coins and from the offer's texts, flags and buttons. Order matters: a show call made
// during the load pays nothing, and the random number has to be queued before the panel opens,
// because the amount is settled by then.
TEST(ExtraCoinsOffer, GrowsWithTheFollowersInSteps) {
  for (int32_t followers : {0, 1, 99})
    for (float mult : {2.0f, 3.0f, 4.0f}) EXPECT_EQ(ExtraCoinsOffer(followers, mult), 50);
  // The amount is proportional to the multiplier: 1000 followers give 120 per unit, so 2, 3 and 4
  // make 240, 360 and 480.
  EXPECT_EQ(ExtraCoinsOffer(1000, 2), 240);
  EXPECT_EQ(ExtraCoinsOffer(1000, 3), 360);
  EXPECT_EQ(ExtraCoinsOffer(1000, 4), 480);
  // The 50 above is no lower bound: 150 followers with multiplier 2 get 24, less than 99 followers
  // do.
  EXPECT_EQ(ExtraCoinsOffer(150, 2), 24);
  EXPECT_EQ(ExtraCoinsOffer(150, 3), 36);
  EXPECT_EQ(ExtraCoinsOffer(150, 4), 48);
}

TEST(ExtraCoinsOffer, PaymentHoldsAtTheCoinLimit) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // There is room for 10 more coins, so the other 470 are dropped instead of wrapping into a
  // negative balance.
  EXPECT_EQ(AddCoinsSaturating(kMax - 10, 480), kMax);
  EXPECT_EQ(AddCoinsSaturating(100, 480), 580);
}

class ExtraCoinsTest : public EconomyTest {
 protected:
  ScriptGeneraCoinsExtra& offer() { return *coins_.offer; }
};

TEST_F(ExtraCoinsTest, WatchedAdvertisementPaysTheOfferOnce) {
  PlayerDataClass r = Record(3, 10);
  r.followers = 1000;
  Boot(r);
  Seconds(1.5f);  // the advertisement loads
  // The queued 3 ends up in percentRoom as the multiplier: 120 x 3 = 360.
  Random::QueueInt(3);
  Open(coins_.panel);
  EXPECT_EQ(offer().coins, 360);
  EXPECT_EQ(offer().percentRoom, 3);
  EXPECT_EQ(offer().moneteValueText->text,
            Localization::Get("Riceverai") + "360 " + Localization::Get("Monete"));
  EXPECT_EQ(offer().titleText->text, Localization::Get("MoneteInsufficientiTitle"));
  EXPECT_TRUE(offer().closePanelButton->activeSelf());
  EXPECT_FALSE(offer().okayButton->activeSelf());
  coins_.ad->ShowRewardVideoExtraCoins();
  Frames(3);
  EXPECT_EQ(tempVar_->coinsTemp, 370);
  EXPECT_TRUE(offer().earned);
  EXPECT_EQ(offer().titleText->text, Localization::Get("MoneteRicevuteTitle"));
  EXPECT_FALSE(offer().guardaVideoButton->activeSelf());
  EXPECT_FALSE(offer().moneteDaRicevereTextGameObj->activeSelf());
  EXPECT_TRUE(offer().okayButton->activeSelf());
  EXPECT_FALSE(offer().closePanelButton->activeSelf());
  Frames(5);
  EXPECT_EQ(tempVar_->coinsTemp, 370);                // paid once
  EXPECT_EQ(CountLog("valore bool adReward: "), 2u);  // logged when it changes, not every frame
  coins_.panel->SetActive(false);
  // Closing the panel prepares the next opening: the request is cleared and the watch button
  // returns.
  EXPECT_FALSE(coins_.ad->playerWantExtraCoins);
  EXPECT_TRUE(offer().guardaVideoButton->activeSelf());
  EXPECT_TRUE(Logged("disattivo il panel delle monete insufficienti"));
}

TEST_F(ExtraCoinsTest, TheOfferAndThePaymentReadAsSentencesInBothLanguages) {
  struct Case {
    const char* lang;
    const char* offer;
    const char* paid;
  } cases[] = {
      {"it", "Riceverai 360 Monete", "Grazie per aver guardato il video: hai ricevuto 360 Monete"},
      {"en", "You get 360 coins", "Thanks for watching the video: you received 360 coins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Localization::SetLanguage(c.lang);
    PlayerDataClass r = Record(3, 10);
    r.followers = 1000;
    Boot(r);
    Seconds(1.5f);
    Random::QueueInt(3);
    Open(coins_.panel);
    EXPECT_EQ(offer().moneteValueText->text, c.offer);
    coins_.ad->ShowRewardVideoExtraCoins();
    Frames(3);
    EXPECT_EQ(offer().bodyText->text, c.paid);
    // A language needs its own boot, so the old runtime is shut down before the next pass.
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(ExtraCoinsTest, WatchButtonBeforeTheLoadDoesNothing) {
  Boot(Record(1, 10));
  Open(coins_.panel);  // the advertisement is still loading
  const float offered = offer().coins;
  coins_.ad->ShowRewardVideoExtraCoins();
  Frames(3);
  EXPECT_EQ(Fakes::AdShows(), 0);
  EXPECT_EQ(tempVar_->coinsTemp, 10);
  EXPECT_EQ(offer().coins, offered);
  EXPECT_EQ(offered, 50);
}

TEST_F(ExtraCoinsTest, AdvertisementClosedEarlyPaysNothing) {
  Boot(Record(1, 10));
  Seconds(1.5f);
  Open(coins_.panel);
  // The load has finished by now, so the early closing is what withholds the payment.
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::ClosesEarly);
  coins_.ad->ShowRewardVideoExtraCoins();
  Frames(5);
  EXPECT_EQ(tempVar_->coinsTemp, 10);
  EXPECT_FALSE(offer().earned);
  EXPECT_TRUE(offer().guardaVideoButton->activeSelf());
}

}  // namespace
}  // namespace vz::test
