// The offline panel: when it opens, what it offers, in both languages, and that one opening
// pays once whichever way it ends (collect, double then done, a pause, a scene change, a quit).
#include "income_fixture.h"

namespace vz::test {
namespace {

using OfflinePanelTest = IncomeTest;

// Record is given just the coins, so 10 likes and 20 followers have to match what it fills in
// itself: the expected saves below are built on them.
constexpr int32_t kCoins = 1000, kLikes = 10, kFollowers = 20;

TEST_F(OfflinePanelTest, OpensOnlyPastTenMinutesAndOffersAtMostAnHour) {
  struct Row {
    double away;
    bool panel;
    // Holds the capped seconds, and is written even when no panel opens, as the 300 s row shows.
    int32_t stored;
    std::array<std::string, 4> amounts;  // room 1, smartphone level 1
  };
  // Amounts stand as views, coins, likes, followers. 660 s are 66 units of ten seconds, and 0.1 x
  // 66 = 6.6 gives 6 coins.
  const Row rows[] = {
      {300, false, 300, {}},
      {11 * 60, true, 660, {"8", "6", "2", "2"}},
      {3600, true, 3600, {"48", "35", "16", "12"}},
      {3600 + 5 * 60, true, 3600, {"48", "35", "16", "12"}},  // the whole time counts
      {3600 + 15 * 60, true, 3600, {"48", "35", "16", "12"}},
  };
  BootRoom(Record(1, 1));
  for (const Row& row : rows) {
    SCOPED_TRACE("away " + std::to_string(row.away) + " s");
    Leave(row.away);
    EXPECT_EQ(PlayerPrefs::GetInt(pref::OfflineSeconds), row.stored);
    EXPECT_EQ(panel().activeSelf(), row.panel);
    if (row.panel) {
      EXPECT_EQ(Amounts(), row.amounts);
      Seconds(3.2f);
      Tap("OfflineBox/CloseButton");
      Seconds(0.8f);
      EXPECT_FALSE(panel().activeSelf());
    }
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(OfflinePanelTest, TheTimeAwayReadsInTheCurrentLanguage) {
  struct Row {
    const char* lang;
    double away;
    const char* text;
  };
  const Row rows[] = {
      {"it", 2 * 3600 + 5 * 60 + 7, "Offline per 2 H 5 M  7 S"},
      {"en", 2 * 3600 + 5 * 60 + 7, "Away for 2 H 5 M  7 S"},
      {"it", 25 * 60 + 3, "Offline per 25 M  3 S"},
      {"en", 25 * 60 + 3, "Away for 25 M  3 S"},
      {"en", 3 * 86400 + 2 * 3600 + 15 * 60 + 4, "Away for 3 D 2 O 15 M 4 S "},
  };
  BootRoom(Record(1, 1));
  for (const Row& row : rows) {
    Localization::SetLanguage(row.lang);
    Leave(row.away);
    ASSERT_TRUE(panel().activeSelf());
    EXPECT_EQ(LastLogin(), row.text);
    Leave(1);  // pays and closes: the next row opens anew
    ASSERT_FALSE(panel().activeSelf());
  }
}

// How an opening ends, and what may still happen to it afterwards.
enum class Path { Collect, DoubleThenDone, Pause, SceneChange, Quit };
struct PayRow {
  Path path;
  const char* name;
  int32_t coins, likes, followers;  // added, once
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in PayRow's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const PayRow& row, std::ostream* os) {
  *os << row.name;
}

// IncomeTest already brings the testing::Test base, so the parameter comes through the bare
// interface; TestWithParam would add a second Test base.
class OfflinePaysOnce : public IncomeTest, public ::testing::WithParamInterface<PayRow> {};

TEST_P(OfflinePaysOnce, WhicheverWayTheOpeningEnds) {
  const PayRow& row = GetParam();
  BootRoom(Record(2, 5, kCoins));
  // The waits on the longest path add up to about six seconds. They must stay short of the first
  // passive payout, at about nine, which would add to the same totals.
  Seconds(1.5f);  // the doubling advertisement has loaded
  // Two hours are capped at 360 units. Room 2 with smartphone 5 gives a base of 10, so 10 x 0.1 x
  // 360 = 360 coins.
  Leave(7200);
  ASSERT_TRUE(panel().activeSelf());
  ASSERT_FALSE(Active("OfflineBox/CloseButton"));
  switch (row.path) {
    case Path::Collect:
      Seconds(3.1f);
      Tap("OfflineBox/CloseButton");
      break;
    case Path::DoubleThenDone:
      Tap("OfflineBox/RewardButton");
      Frames(2);
      // Doubling works on the whole amounts already shown: followers are 120 x 2 = 240, where
      // doubling 120.96 first would give 241.
      EXPECT_EQ(Amounts(), (std::array<std::string, 4>{"966", "720", "324", "240"}));
      EXPECT_FALSE(Active("OfflineBox/RewardButton"));
      EXPECT_TRUE(Active("OfflineBox/FattoButton"));
      // A pause normally pays and closes the panel, but the one caused by the advertisement must
      // not, or the undoubled amounts would be paid before the reward arrives.
      EXPECT_EQ(tempVar_->coinsTemp, kCoins) << "the advertisement's pause paid nothing";
      Seconds(3.5f);
      EXPECT_FALSE(Active("OfflineBox/CloseButton")) << "only the done control is left";
      Tap("OfflineBox/FattoButton");
      break;
    case Path::Pause:
      Leave(120);  // too short to open a new panel
      EXPECT_FALSE(panel().activeSelf());
      break;
    case Path::SceneChange:
      LoadScene(EmptyScene());
      break;
    case Path::Quit:
      Quit();
      break;
  }
  // Every later chance to pay again: a pause, the end of the scene, the end of the game.
  if (runtime_) {
    Seconds(1);
    Leave(60);
    LoadScene(EmptyScene());
    Quit();
  }
  // Totals come from the file after the game has ended, so a second payment made by one of the
  // later steps would show up here.
  const PlayerDataClass saved = ReadSave();
  EXPECT_EQ(saved.coins, kCoins + row.coins);
  EXPECT_EQ(saved.likes, kLikes + row.likes);
  EXPECT_EQ(saved.followers, kFollowers + row.followers);
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, OfflinePaysOnce,
                         ::testing::Values(PayRow{Path::Collect, "Collect", 360, 162, 120},
                                           PayRow{Path::DoubleThenDone, "DoubleThenDone", 720, 324,
                                                  240},
                                           PayRow{Path::Pause, "Pause", 360, 162, 120},
                                           PayRow{Path::SceneChange, "SceneChange", 360, 162, 120},
                                           PayRow{Path::Quit, "Quit", 360, 162, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflinePanelTest, APausePaymentIsOnDiskAtOnce) {
  BootRoom(Record(1, 1, 5));
  Leave(3600);
  ASSERT_TRUE(panel().activeSelf());
  // Focus and pause are set by hand because Leave also brings the game back, and the save has to
  // be read before that.
  runtime_->SetFocus(false);
  runtime_->SetPaused(true);
  // Still in the background: the game may be killed now and must have kept what it paid.
  EXPECT_EQ(ReadSave().coins, 40);
  EXPECT_FALSE(panel().activeSelf());
  runtime_->SetPaused(false);
  runtime_->SetFocus(true);
}

TEST_F(OfflinePanelTest, ATapBeforeTheAdvertisementLoadedLeavesNothingWatching) {
  // Set before the boot, so that the first load already fails.
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::FailsToLoad);
  BootRoom(Record(1, 1, 5));
  Seconds(1.5f);
  Leave(3600);
  Tap("OfflineBox/RewardButton");
  // A watch left set would make the next pause look like the advertisement's own, and this opening
  // would stay unpaid.
  EXPECT_FALSE(parts_.doubling->isWatchingOfflineAdsReward);
  EXPECT_EQ(Fakes::AdShows(), 0);
  Leave(30);  // so a pause still pays and closes the panel
  EXPECT_FALSE(panel().activeSelf());
  EXPECT_EQ(ReadSave().coins, 40);
  // The failed load is tried again, and once it loads the next opening can double.
  Fakes::SetAdBehaviour(Fakes::AdBehaviour::Loads);
  Seconds(kAdReloadDelaySeconds + 1.5f);
  Leave(3600);
  Tap("OfflineBox/RewardButton");
  Frames(2);
  EXPECT_EQ(Fakes::AdShows(), 1);
  // Twice the 35 already rounded down, not a rounding of the doubled sum.
  EXPECT_EQ(Amounts()[1], "70");
}

TEST_F(OfflinePanelTest, AShowThatFailsOrEndsEarlyClearsTheWatchAndLoadsAgain) {
  for (auto behaviour : {Fakes::AdBehaviour::FailsToShow, Fakes::AdBehaviour::ClosesEarly}) {
    SCOPED_TRACE(behaviour == Fakes::AdBehaviour::FailsToShow ? "fails to show" : "closes early");
    BootRoom(Record(1, 1, 5));
    Seconds(1.5f);
    // Changed after the first load is through, so the advertisement is ready and it is the show
    // that goes wrong.
    Fakes::SetAdBehaviour(behaviour);
    Leave(3600);
    Tap("OfflineBox/RewardButton");
    Frames(2);
    EXPECT_FALSE(parts_.doubling->isWatchingOfflineAdsReward);
    EXPECT_EQ(Amounts()[1], "35") << "nothing earned, nothing doubled";
    EXPECT_TRUE(Active("OfflineBox/RewardButton"));
    Seconds(1.5f);
    EXPECT_TRUE(parts_.doubling->rewardOfflineDoppieRewADS->IsLoaded()) << "a fresh one";
    Leave(30);
    EXPECT_EQ(ReadSave().coins, 40);
    Quit();
    Fakes::SetAdBehaviour(Fakes::AdBehaviour::Earns);
  }
}

TEST_F(OfflinePanelTest, ARewardForAnOpeningAlreadyPaidDoublesNothing) {
  BootRoom(Record(1, 1, 5));
  Leave(3600);
  Seconds(3.1f);
  Tap("OfflineBox/CloseButton");
  // Calls the reward directly, as a late one would arrive after the close control has paid 35 onto
  // the 5. A second 35 would make 75.
  parts_.earnings->RaddoppiaOfflineRewards();
  Frames(1);
  EXPECT_EQ(tempVar_->coinsTemp, 40);
  EXPECT_EQ(CountLog("raddoppio offline ignorato"), 1u);
}

TEST_F(OfflinePanelTest, EveryOpeningShowsItsCloseControlThreeSecondsLate) {
  BootRoom(Record(1, 1));
  // The second round checks that the delay starts afresh: a control left active by the first
  // closing would fail at once.
  for (int opening = 0; opening < 2; ++opening) {
    Leave(3600);
    ASSERT_TRUE(panel().activeSelf());
    EXPECT_FALSE(Active("OfflineBox/CloseButton"));
    Seconds(2.8f);
    EXPECT_FALSE(Active("OfflineBox/CloseButton"));
    Seconds(0.3f);
    EXPECT_TRUE(Active("OfflineBox/CloseButton"));
    Tap("OfflineBox/CloseButton");
    Seconds(0.8f);
  }
}

TEST_F(OfflinePanelTest, AColdStartMeasuresAtBootAndOpensThePanelInTheRoom) {
  // With the stamp below, the absence is 26 hours: stored as 3600 s, shown as 1 D 2 O.
  ASSERT_TRUE(Fakes::SetClockLocal("2026-06-01T12:00:00"));
  PlayerPrefs::SetString(pref::LastLogin, "2026-05-31 10:00:00");
  std::string error;
  ASSERT_TRUE(SaveFile::Write(root_ + "/playerData.json", kSaveScrambleKey, Record(1, 1), &error));
  // The runtime is built by hand, because the boot has to start in a scene other than the room,
  // with the save and stamp already in place.
  runtime_ = std::make_unique<Runtime>();
  Platform::AttachToRuntime();
  // The boot scene has the measurement and no offline panel.
  SceneManager::RegisterScene("income-boot", [] { scenes::BuildOfflineTime(); });
  runtime_->Boot("income-boot");
  Frames(2);
  ASSERT_NE(DateTime_Offline::Instance(), nullptr);
  EXPECT_TRUE(DateTime_Offline::Instance()->panelPending());
  EXPECT_EQ(PlayerPrefs::GetInt(pref::OfflineSeconds), 3600);
  LoadScene(RoomScene());
  EXPECT_TRUE(panel().activeSelf());
  EXPECT_EQ(LastLogin(), "Offline per 1 D 2 O 0 M 0 S ");
  EXPECT_EQ(Amounts()[1], "35");
  // Opening uses up the pending mark, so a later room would not open the panel again for the same
  // absence.
  EXPECT_FALSE(DateTime_Offline::Instance()->panelPending());
}

TEST_F(OfflinePanelTest, AnUnreadableStampOrAClockThatWentBackPaysNothing) {
  for (const std::string& stamp : {std::string("23/12/2026 10:00:00"),
                                   Clock::FormatLocal(Clock::Now() + std::chrono::hours(3))}) {
    SCOPED_TRACE(stamp);
    PlayerPrefs::SetString(pref::LastLogin, stamp);
    // A marker value: a measurement that ran by mistake would overwrite it.
    PlayerPrefs::SetInt(pref::OfflineSeconds, 77);
    BootRoom(Record(1, 1));
    Frames(2);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(pref::OfflineSeconds), 77) << "no measurement, no change";
    Quit();
  }
  // Both rounds are counted together: the unreadable stamp logs, while the future one can be read
  // and measures nothing without this message.
  EXPECT_EQ(CountLog("LastLogin non leggibile"), 1u);
}

TEST_F(OfflinePanelTest, OnlyOneMeasurementLivesAcrossScenes) {
  BootRoom(Record(1, 1));
  DateTime_Offline* first = DateTime_Offline::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject().persistent());
  SceneManager::RegisterScene("income-second-boot", [] { scenes::BuildOfflineTime(); });
  // Two hours old, so a second measurement would store 3600 and wipe out the 77.
  PlayerPrefs::SetString(pref::LastLogin, Clock::FormatLocal(Clock::Now() - std::chrono::hours(2)));
  PlayerPrefs::SetInt(pref::OfflineSeconds, 77);
  LoadScene("income-second-boot");
  EXPECT_EQ(DateTime_Offline::Instance(), first);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::OfflineSeconds), 77) << "the second one measured nothing";
  EXPECT_EQ(SceneManager::PersistentObjects().size(), 2u);  // the platform's pump and it
  // A pause in a scene without a panel measures all the same; the next room opens it.
  Leave(3600);
  EXPECT_TRUE(first->panelPending());
  LoadScene(RoomScene());
  EXPECT_TRUE(panel().activeSelf());
}

}  // namespace
}  // namespace vz::test
