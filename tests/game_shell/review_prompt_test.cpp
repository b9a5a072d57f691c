// The review prompt: its counter's cycle, when it shows, and what each of its buttons does.
#include "game/shell/review_prompt.h"

#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "shell_fixture.h"

namespace vz::test {
namespace {

// Builds a small scene round the review controller: a save system, the live coin count and two
// panels. The two preferences behind the prompt, the counter and the done flag, outlive a restart,
// so a test can count in one run and look for the prompt in the next. The pointers belong to the
// current run, and BootReview sets them afresh each time.
class ReviewPromptTest : public ShellTest {
 protected:
  ReviewPanelMainController* review = nullptr;
  TempVar_FromJsonClass* tempVar = nullptr;
  GameObject *prompt = nullptr, *coins = nullptr;

  // Both panels are hidden before the controller runs, so a panel found open afterwards was opened
  // by it.
  void BootReview() {
    Boot([&] {
      GameObject& saves = Object("SaveSystem");
      auto& system = saves.AddComponent<JSON_LoadSaveSystem>();
      tempVar = &Object("TempVar").AddComponent<TempVar_FromJsonClass>();
      tempVar->loadSaveSystem = &system;
      review = &Object("ReviewController").AddComponent<ReviewPanelMainController>();
      review->loadSaveSystem = &system;
      review->tempVar = tempVar;
      prompt = &Object("ReviewMainPanel");
      prompt->SetActive(false);
      coins = &Object("MoneteRicevutePanel");
      coins->SetActive(false);
      review->reviewMainPanel = prompt;
      review->moneteRicevutePanel = coins;
    });
  }
  // The old runtime has to be gone before the next boot. Panel and controller pointers copied out
  // before this call are stale after it.
  void Restart() {
    runtime_->Quit();
    runtime_.reset();
    BootReview();
  }
};

TEST_F(ReviewPromptTest, TheCounterRunsFromZeroToFortyOneAndAround) {
  BootReview();
  struct Case {
    int before, after;
  };
  // 41 is the last value, so 41 wraps to 0. A stored 57, outside the range, also goes to 0 instead
  // of counting on.
  for (const Case c : {Case{0, 1}, Case{9, 10}, Case{40, 41}, Case{41, 0}, Case{57, 0}}) {
    PlayerPrefs::SetInt(pref::ReviewCounter, c.before);
    review->EncreaseReviewCounter();
    EXPECT_EQ(PlayerPrefs::GetInt(pref::ReviewCounter), c.after) << "from " << c.before;
    EXPECT_EQ(review->localCounterReview, c.after);
  }
  // Ten comes round once in every 42 counts.
  PlayerPrefs::SetInt(pref::ReviewCounter, 10);
  int tens = 0;
  // Starting at 10, the counter is back at 10 after 42, 84 and 126 counts, hence three times.
  for (int i = 0; i < 42 * 3; ++i) {
    review->EncreaseReviewCounter();
    if (PlayerPrefs::GetInt(pref::ReviewCounter) == 10) ++tens;
  }
  EXPECT_EQ(tens, 3);
}

TEST_F(ReviewPromptTest, ThePromptShowsAtTheNextStartWithTheCounterAtTen) {
  PlayerPrefs::SetInt(pref::ReviewCounter, 9);
  BootReview();
  EXPECT_FALSE(prompt->activeSelf());
  // This takes the counter from 9 to 10 in a running scene. Nothing may open yet, because the
  // value is looked at when a scene starts.
  review->EncreaseReviewCounter();
  Frames(2);
  EXPECT_FALSE(prompt->activeSelf()) << "the prompt waits for the next scene start";
  Restart();
  EXPECT_TRUE(prompt->activeSelf());
  // Later: hidden, both preferences as they were, and back at the next start.
  review->PiuTardi();
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(pref::ReviewCounter), 10);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::ReviewDone), 0);
  Restart();
  EXPECT_TRUE(prompt->activeSelf());
  // A count moves it on: no prompt until the counter is at ten again.
  review->PiuTardi();
  review->EncreaseReviewCounter();
  Restart();
  EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(ReviewPromptTest, TheReviewPaysSavesOpensTheStoreAndThanksASecondLater) {
  PlayerDataClass r;
  r.roomLevel = 1;
  r.coins = 25;
  WriteSave(r);
  PlayerPrefs::SetInt(pref::ReviewCounter, 10);
  BootReview();
  ASSERT_TRUE(prompt->activeSelf());
  review->LasciaUnaRecensione();
  EXPECT_EQ(PlayerPrefs::GetInt(pref::ReviewDone), 1);
  // 25 saved coins plus the reward of 500. The live count and the save on disk must both have it
  // before the thanks panel appears.
  EXPECT_EQ(tempVar->coinsTemp, 525);
  EXPECT_EQ(ReadSave().coins, 525);
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_EQ(Fakes::LastOpenedUrl(), Settings::Get(Settings::kGameStorePage));
  // 0.9 seconds is just short of the one-second delay, and 0.2 more makes 1.1, just past it.
  Seconds(0.9f);
  EXPECT_FALSE(coins->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(coins->activeSelf());
  review->ChiudiPanelMoneteRicevuteReview();
  EXPECT_FALSE(coins->activeSelf());
  // Reviewed: counting stops, the counter keeps its value, the prompt never returns.
  review->EncreaseReviewCounter();
  EXPECT_EQ(PlayerPrefs::GetInt(pref::ReviewCounter), 10);
  Restart();
  EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(ReviewPromptTest, NeverAgainEndsThePromptWithoutPaying) {
  PlayerPrefs::SetInt(pref::ReviewCounter, 10);
  BootReview();
  ASSERT_TRUE(prompt->activeSelf());
  review->NonChiederePiu();
  EXPECT_FALSE(prompt->activeSelf());
  // Refusing sets the same flag as reviewing, so the flag alone does not tell whether the reward
  // was paid.
  EXPECT_EQ(PlayerPrefs::GetInt(pref::ReviewDone), 1);
  EXPECT_EQ(tempVar->coinsTemp, 0);
  EXPECT_EQ(Fakes::LastOpenedUrl(), "");
  Restart();
  EXPECT_FALSE(prompt->activeSelf());
}

}  // namespace
}  // namespace vz::test
