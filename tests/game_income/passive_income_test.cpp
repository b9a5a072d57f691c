// Passive income in a room: payouts about every ten seconds into the mirror and the save file,
// never overlapping, and the floating "+ N" that rises, fades and is gone 2.5 s later.
#include <cerrno>
#include <chrono>
#include <functional>

#include "engine/time.h"
#include "game/state/payments.h"
#include "income_fixture.h"
#include "platform/files.h"
#include "platform/internal.h"

namespace vz::test {
namespace {

using PassiveIncomeTest = IncomeTest;

// After the payouts of its frame: calls `onPayout` once when the mirror's coins have grown.
class AfterPayout : public Component {
 public:
  VZ_COMPONENT(AfterPayout)
  TempVar_FromJsonClass* mirror = nullptr;
  std::function<void()> onPayout;
  void LateUpdate() override {
    if (last_ >= 0 && mirror->coinsTemp > last_ && onPayout) {
      onPayout();
      onPayout = nullptr;
    }
    last_ = mirror->coinsTemp;
  }

 private:
  int64_t last_ = -1;
};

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

// Frame by frame: a frame that pays writes the save once, holding what the mirror shows and the
// time played so far as paid; every other frame writes nothing. A level of 0 pays nothing and
// writes nothing.
TEST_F(PassiveIncomeTest, EachPayoutIsInTheSaveFileInTheFrameItIsPaid) {
  struct Row {
    int32_t room, smartphone;
    int32_t perPayout;  // coins
    int payouts;        // in 31 s
  };
  const Row rows[] = {{4, 5, 20, 3}, {1, 1, 1, 3}, {8, 85, 680, 3}, {3, 0, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE("room " + std::to_string(row.room) + ", smartphone " +
                 std::to_string(row.smartphone));
    Payments::ResetForTests();
    BootRoom(Record(row.room, row.smartphone, 1000));
    int payouts = 0, writingFrames = 0;
    for (int frame = 0; frame < static_cast<int>(31 / kFrame); ++frame) {
      const int32_t coins = tempVar_->coinsTemp, likes = tempVar_->likesTemp,
                    followers = tempVar_->followersTemp;
      const uint64_t writes = Files::AtomicWriteCount();
      Frames(1);
      const uint64_t wrote = Files::AtomicWriteCount() - writes;
      const bool paid = tempVar_->coinsTemp != coins || tempVar_->likesTemp != likes ||
                        tempVar_->followersTemp != followers;
      writingFrames += wrote > 0 ? 1 : 0;
      if (!paid) {
        EXPECT_EQ(wrote, 0u) << "frame " << frame << " paid nothing";
        continue;
      }
      ++payouts;
      SCOPED_TRACE("payout " + std::to_string(payouts));
      EXPECT_EQ(wrote, 1u);
      EXPECT_EQ(tempVar_->coinsTemp - coins, row.perPayout);
      std::string json, error;
      PlayerDataClass onDisk;
      ASSERT_TRUE(
          SaveFile::Read(root_ + "/playerData.json", kSaveScrambleKey, onDisk, &error, nullptr, &json))
          << error;
      EXPECT_EQ(onDisk.coins, tempVar_->coinsTemp);
      EXPECT_EQ(onDisk.likes, tempVar_->likesTemp);
      EXPECT_EQ(onDisk.followers, tempVar_->followersTemp);
      EXPECT_EQ(Payments::FromSaveJson(json).offlineUntil, Clock::FormatLocal(Clock::Now()))
          << "the time played up to the payout is paid";
    }
    EXPECT_EQ(payouts, row.payouts);
    EXPECT_EQ(writingFrames, row.payouts);
    EXPECT_TRUE(Errors().empty());
    Quit();
  }
}

// While the time away waits on its panel, a payout saves its coins but leaves the time away
// owed: a kill then must not lose it. Once it is collected, payouts mark their time paid again.
TEST_F(PassiveIncomeTest, APayoutLeavesTimeAwayOwedUntilItsPanelIsCollected) {
  Payments::ResetForTests();
  ASSERT_TRUE(Fakes::SetClockLocal("2026-12-20T10:00:00"));
  PlayerPrefs::SetString(pref::LastLogin, Clock::FormatLocal(Clock::Now() - std::chrono::hours(2)));
  const std::string away = PlayerPrefs::GetString(pref::LastLogin);
  BootRoom(Record(2, 3, 500));
  ASSERT_TRUE(panel().activeSelf()) << "two hours away";
  auto ledger = [this] {
    std::string json;
    PlayerDataClass r;
    EXPECT_TRUE(SaveFile::Read(root_ + "/playerData.json", kSaveScrambleKey, r, nullptr, nullptr,
                               &json));
    return std::make_pair(r.coins, Payments::FromSaveJson(json).offlineUntil);
  };
  Seconds(9.5f);  // the panel is still open, uncollected
  ASSERT_TRUE(panel().activeSelf());
  EXPECT_EQ(tempVar_->coinsTemp, 506);
  EXPECT_EQ(ledger(), std::make_pair(506, std::string())) << "coins saved, time away still owed";
  // A start after a kill here would measure from the stamp before the absence.
  Payments::SettleFromDisk();
  EXPECT_EQ(PlayerPrefs::GetString(pref::LastLogin), away);

  Tap("OfflineBox/CloseButton");
  const int32_t collected = tempVar_->coinsTemp;
  EXPECT_GT(collected, 506);
  const std::string collectedAt = Clock::FormatLocal(Clock::Now());
  EXPECT_EQ(ledger(), std::make_pair(collected, collectedAt));
  Seconds(10);
  EXPECT_EQ(tempVar_->coinsTemp, collected + 6);
  const auto [coins, until] = ledger();
  EXPECT_EQ(coins, collected + 6);
  EXPECT_GT(Clock::ParseLocal(until), Clock::ParseLocal(collectedAt))
      << "the payout after the collection marks its time paid";
}

// The end of the room within the payout's own frame: a quit asked for in that frame, a scene
// loaded at its end (the room purchase, the wardrobe). The save holds the payout either way.
TEST_F(PassiveIncomeTest, TheRoomEndingInThePayoutsOwnFrameKeepsIt) {
  enum class End { QuitAsked, QuitAfter, SceneLoad };
  for (End end : {End::QuitAsked, End::QuitAfter, End::SceneLoad}) {
    SCOPED_TRACE(static_cast<int>(end));
    BootRoom(Record(4, 5, 1000));
    auto& probe = GameObject::Create("AfterPayout").AddComponent<AfterPayout>();
    probe.mirror = tempVar_;
    bool ended = false;
    const std::string next = EmptyScene();
    probe.onPayout = [&] {
      ended = true;
      if (end == End::QuitAsked) Application::Quit();
      if (end == End::SceneLoad) SceneManager::LoadScene(next);
    };
    for (int i = 0; i < 700 && !ended; ++i) Frames(1);
    ASSERT_TRUE(ended) << "no payout in 700 frames";
    if (end == End::SceneLoad) {
      EXPECT_EQ(SceneManager::GetActiveSceneName(), next);
      EXPECT_EQ(ReadSave().coins, 1020);
      Quit();
    } else {
      if (end == End::QuitAsked) {
        EXPECT_TRUE(runtime_->quitRequested());
      }
      Quit();
      EXPECT_EQ(ReadSave().coins, 1020);
    }
  }
}

// A payout whose write fails stays in the mirror and reaches the file with the next save.
TEST_F(PassiveIncomeTest, APayoutWhoseWriteFailsIsWrittenByTheNextSave) {
  BootRoom(Record(4, 5, 1000));
  platform_detail::SetWriteErrorForTests(ENOSPC);
  Seconds(9.5f);
  platform_detail::SetWriteErrorForTests(0);
  EXPECT_EQ(tempVar_->coinsTemp, 1020);
  EXPECT_EQ(ReadSave().coins, 1000);
  EXPECT_TRUE(Logged("Encrypt non riuscita"));
  Leave(1);  // a pause is a save point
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
