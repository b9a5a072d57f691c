// Passive income in a room: payouts about every ten seconds into the mirror, never
// overlapping, and the floating "+ N" that rises, fades and is gone 2.5 s later.
#include "income_fixture.h"

namespace vz::test {
namespace {

using PassiveIncomeTest = IncomeTest;

TEST_F(PassiveIncomeTest, PaysEveryTenSecondsWithItsCarries) {
  BootRoom(Record(1, 1, 50));
  GuadagniPassivi& ticker = *parts_.ticker;
  // (seconds from the start, coins, likes, followers) just after each payout.
  struct Step {
    float at;
    int32_t coins, likes, followers;
  };
  // Likes carry 0.68 and reach 1.36 at every second payout, paid as 1; followers carry 0.4 and
  // reach 1.2 at every third. The steps are 10.1 s apart and fall just after a payout.
  const Step steps[] = {{9.3f, 51, 10, 20},  {19.4f, 52, 11, 20}, {29.5f, 53, 11, 21},
                        {39.6f, 54, 12, 21}, {49.7f, 55, 12, 21}, {59.8f, 56, 13, 22}};
  // The frame played by the boot counts as elapsed, so the times in the table are measured from
  // the start of the scene.
  float now = kFrame;
  EXPECT_EQ(tempVar_->coinsTemp, 50);
  for (const Step& s : steps) {
    Seconds(s.at - now);
    now = s.at;
    SCOPED_TRACE("at " + std::to_string(s.at) + " s");
    EXPECT_EQ(tempVar_->coinsTemp, s.coins);
    EXPECT_EQ(tempVar_->likesTemp, s.likes);
    EXPECT_EQ(tempVar_->followersTemp, s.followers);
    EXPECT_LT(ticker.likesOldValue, 1);
    EXPECT_LT(ticker.followersOldValue, 1);
  }
  // One sequence at a time: the sixth is still running, none beside it.
  EXPECT_EQ(ticker.counter, 6);
  EXPECT_EQ(ticker.runningSequenceCount(), 1u);
  EXPECT_EQ(ticker.roomPercent, 1);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PassiveIncomeTest, TheMirrorAloneReceivesThePayouts) {
  // The base is 4 x 5 = 20: 20 coins, 13.6 likes paid as 13 and 8 followers, on top of the 1000,
  // 10 and 20 in the record.
  BootRoom(Record(4, 5, 1000));
  Seconds(9.5f);
  EXPECT_EQ(tempVar_->coinsTemp, 1020);
  EXPECT_EQ(tempVar_->likesTemp, 23);
  EXPECT_EQ(tempVar_->followersTemp, 28);
  EXPECT_EQ(ReadSave().coins, 1000) << "the file waits for the next save point";
  Leave(1);  // a pause is one
  EXPECT_EQ(ReadSave().coins, 1020);
}

TEST_F(PassiveIncomeTest, DebugLabelsTellWhatWasPaidAndWhatIsCarried) {
  BootRoom(Record(1, 1, 0));
  GuadagniPassivi& ticker = *parts_.ticker;
  GameObject& labels = GameObject::Create("DebugLabels");
  Text& coins = labels.AddComponent<Text>();
  GameObject& more = GameObject::Create("MoreLabels");
  Text& likes = more.AddComponent<Text>();
  GameObject& most = GameObject::Create("MostLabels");
  Text& followers = most.AddComponent<Text>();
  GameObject& count = GameObject::Create("CountLabel");
  Text& counter = count.AddComponent<Text>();
  ticker.coinsDebug = &coins;
  ticker.likesDebug = &likes;
  ticker.followersDebug = &followers;
  ticker.counterDebug = &counter;
  Seconds(9.5f);
  EXPECT_EQ(coins.text, "coins: 1");
  // Below one nothing is paid, so the label tells the carry instead. Ten seconds later 0.68 + 0.68
  // = 1.36 and it reads 1.
  EXPECT_EQ(likes.text, "likes: Valore inferiore a 1: 0.68");
  EXPECT_EQ(followers.text, "followers: Valore inferiore a 1: 0.40000004");  // 1 - 0.6 in float
  Seconds(10);
  EXPECT_EQ(likes.text, "likes: 1");
  EXPECT_EQ(counter.text, "counter: 2");
  Seconds(10);
  EXPECT_EQ(followers.text, "Followers: 1");
}

TEST_F(PassiveIncomeTest, TheFloatingTextShowsOneSecondAfterThePayoutRisesFadesAndGoes) {
  BootRoom(Record(4, 5));
  FloatingText_values& floating = *parts_.floatingText;
  Transform& holder = floating.transform();
  // Collects the copies on show. The name test leaves out the template, should it ever be active
  // under the same holder.
  auto shownCopies = [&] {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < holder.childCount(); ++i) {
      GameObject& g = holder.GetChild(i).gameObject();
      if (g.activeSelf() && g.GetComponent<Destroy_floatingText>() && g.name() != "FloatingText")
        out.push_back(&g);
    }
    return out;
  };
  // The payout falls at about 9.3 s, so this looks between it and the text that follows a second
  // later.
  Seconds(9.5f);
  EXPECT_TRUE(shownCopies().empty()) << "paid, the text comes a second later";
  Seconds(0.7f);
  auto shown = shownCopies();
  ASSERT_EQ(shown.size(), 1u);
  GameObject& copy = *shown[0];
  EXPECT_EQ(copy.GetComponent<Text>()->text, "+ 20");
  EXPECT_EQ(floating.floatingTextPrefab->GetComponent<Text>()->text, "+ 20");
  EXPECT_FALSE(floating.floatingTextPrefab->activeSelf()) << "the template itself never shows";
  const float y0 = copy.transform().localPosition.y;
  Seconds(1.5f);
  EXPECT_GT(copy.transform().localPosition.y, y0 + 40) << "it rises";
  Seconds(0.6f);
  auto* group = copy.GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_LT(group->alpha, 0.5f) << "and fades";
  EXPECT_FALSE(group->blocksRaycasts) << "taps go through it to the room";
  Seconds(0.4f);  // 2.5 s after it showed
  EXPECT_TRUE(shownCopies().empty());
  // Later payouts reuse the resting copies: nothing new is made for them.
  const size_t copies = floating.copyCount();
  Seconds(50);
  EXPECT_EQ(floating.copyCount(), copies);
  EXPECT_LE(copies, 2u);
}

TEST_F(PassiveIncomeTest, NoSmartphoneNoIncomeAndTheTextSaysSo) {
  BootRoom(Record(3, 0, 70));
  // Waits past the moment of the text as well: with a base of 3 x 0 = 0 the sequence still runs
  // and writes + 0.
  Seconds(10.2f);
  EXPECT_EQ(tempVar_->coinsTemp, 70);
  EXPECT_EQ(tempVar_->likesTemp, 10);
  EXPECT_EQ(parts_.floatingText->floatingTextPrefab->GetComponent<Text>()->text, "+ 0");
}

TEST_F(PassiveIncomeTest, LeavingTheSceneDropsThePayoutInProgressAndTheCarries) {
  BootRoom(Record(1, 1, 0));
  // 8 s falls before the first payout at about 9.3 s, and the 5 s in the next scene run past it,
  // so a sequence that outlived its scene would pay 1 coin.
  Seconds(8);
  LoadScene(EmptyScene());
  Seconds(5);
  EXPECT_EQ(ReadSave().coins, 0);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace vz::test
