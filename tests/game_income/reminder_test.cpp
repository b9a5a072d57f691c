// The reminder: scheduled two hours after every start and every return, one at a time, in the
// language of that moment, with the phrase texts; a focus gain without a pause changes nothing.
#include "income_fixture.h"

namespace vz::test {
namespace {

using ReminderTest = IncomeTest;

Clock::time_point FireTime() {
  auto pending = Fakes::PendingNotifications();
  return pending.empty() ? Clock::time_point{} : pending[0].fireTime;
}

TEST_F(ReminderTest, EachStartAndReturnPushesTheOneReminderToTwoHoursLater) {
  const Clock::time_point started = Clock::Now();
  BootRoom(Record(1, 1));
  auto pending = Fakes::PendingNotifications();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, Localization::Get("breveOffline_title"));
  EXPECT_EQ(pending[0].text, Localization::Get("breveOffline_body"));
  EXPECT_EQ(pending[0].channel, "channel_id");
  EXPECT_FALSE(pending[0].title.empty());
  EXPECT_FALSE(pending[0].text.empty());
  EXPECT_NEAR(std::chrono::duration<double>(FireTime() - started).count(), 7200, 1);

  // Paused after 30 minutes, back 10 minutes later: two hours after the return, still one.
  Seconds(1);
  Fakes::AdvanceClock(30 * 60);
  Leave(10 * 60);
  const Clock::time_point returned = Clock::Now();
  ASSERT_EQ(Fakes::PendingNotifications().size(), 1u);
  EXPECT_NEAR(std::chrono::duration<double>(FireTime() - returned).count(), 7200, 1);

  // A focus gain with no pause before it (a system dialog) leaves it where it is.
  const Clock::time_point before = FireTime();
  Seconds(2);
  runtime_->SetFocus(false);
  runtime_->SetFocus(true);
  Frames(1);
  EXPECT_EQ(FireTime(), before);
  EXPECT_EQ(Fakes::PendingNotifications().size(), 1u);
}

TEST_F(ReminderTest, ADeliveredReminderIsClearedOnReturnAndTheNextOneIsSet) {
  BootRoom(Record(1, 1));
  Leave(3 * 3600);  // it fired while the game was away
  auto pending = Fakes::PendingNotifications();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_GT(pending[0].fireTime, Clock::Now() + std::chrono::minutes(119));
}

TEST_F(ReminderTest, TheNextReminderFollowsALanguageChange) {
  BootRoom(Record(1, 1));
  ASSERT_EQ(Fakes::PendingNotifications().at(0).title, "I tuoi fan ti aspettano!");
  Localization::SetLanguage("en");
  Leave(60);
  auto pending = Fakes::PendingNotifications();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Your fans are waiting!");
  EXPECT_NE(pending[0].text.find("offline earnings"), std::string::npos) << pending[0].text;
}

TEST_F(ReminderTest, ARestartReplacesTheReminderOfTheRunBefore) {
  BootRoom(Record(1, 1));
  const int first = Fakes::PendingNotifications().at(0).id;
  Quit();
  Fakes::AdvanceClock(600);
  BootRoom(Record(1, 1));
  auto pending = Fakes::PendingNotifications();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_NE(pending[0].id, first);
}

}  // namespace
}  // namespace vz::test
