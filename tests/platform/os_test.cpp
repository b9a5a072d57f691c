// Links, quitting and notifications: the fakes, and the desktop backends run against
// stand-in programs on PATH that record their argument vectors.
#include "platform/os.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "engine/runtime.h"
#include "helpers.h"
#include "platform/clock.h"
#include "platform/notifications.h"

namespace vz {
namespace {

using test::PlatformTest;

// Sets environment variables for the length of a test and puts the old values back when it goes
// out of scope. A local one restores them before TearDown shuts the platform down; one held by the
// fixture restores them after.
class ScopedEnv {
 public:
  void Set(const char* name, std::optional<std::string> value) {
    // Only the first Set of a name saves anything. STANDIN_RC set to "0" and then "3" still goes
    // back to its value before the test, not to "0".
    if (!saved_.count(name)) {
      // The pointer from getenv may be invalid after the setenv below, so the text is copied
      // first.
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // No value means unset, which is not the same as set to an empty string.
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  // Value before the first Set, by name; nullopt marks a variable that did not exist and must be
  // unset again.
  std::map<std::string, std::optional<std::string>> saved_;
};

// Stand-ins for xdg-open, systemd-run, notify-send and systemctl: each appends its
// arguments, NUL-separated, one call per line, to calls.log.
class StandInPrograms {
 public:
  // Writes the four scripts but not the log, which appears with the first call. Until then
  // ReadFile gives an empty text and Calls() an empty list.
  explicit StandInPrograms(const test::TempDir& dir) : bin_(dir / "bin"), log_(dir / "calls.log") {
    for (const char* name : {"xdg-open", "systemd-run", "notify-send", "systemctl"}) {
      std::string path = bin_ + "/" + name;
      // printf repeats its format for each argument, so "xdg-open URL" is logged as xdg-open, NUL,
      // URL, NUL, newline. The exit code is read from STANDIN_RC at each run, 0 if unset or empty,
      // so a test can make later calls fail. WriteFile sets no execute bit, hence the chmod.
      test::WriteFile(path, std::string("#!/bin/sh\n{ printf '%s\\0' ") + name +
                                " \"$@\"; echo; } >> '" + log_ + "'\nexit ${STANDIN_RC:-0}\n");
      ::chmod(path.c_str(), 0755);
    }
  }
  std::string bin() const { return bin_; }
  // Reads the whole log again each time, so a later call also shows the programs run since. Calls
  // are split at newlines, so test arguments must not contain one.
  std::vector<std::vector<std::string>> Calls() const {
    std::vector<std::vector<std::string>> calls;
    std::istringstream in(test::ReadFile(log_));
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> args;
      size_t start = 0;
      // Each NUL closes one argument: "a", NUL, "b c", NUL gives "a" from 0 to 1, then "b c" from
      // 2 to 5. Spaces and empty arguments are kept.
      for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '\0') {
          args.push_back(line.substr(start, i - start));
          start = i + 1;
        }
      calls.push_back(args);
    }
    return calls;
  }
  // Polls for at most 400 x 5 ms, two seconds, because a started program may log after the call
  // that started it has returned. It gives up silently, so callers must still check the number of
  // calls.
  void WaitForCalls(size_t n) const {
    for (int i = 0; i < 400 && Calls().size() < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

 private:
  std::string bin_, log_;
};

// Installs nothing by itself: each test picks the fake or the desktop backend, after it has set up
// the environment that backend will see.
class OsTest : public PlatformTest {};

TEST_F(OsTest, TheFakeRecordsTheLastAddressAndRefusesOtherSchemes) {
  Install(true);
  EXPECT_EQ(Fakes::LastOpenedUrl(), "");
  EXPECT_TRUE(OS::OpenURL("https://store.test/game"));
  EXPECT_TRUE(OS::OpenURL("mailto:help@test.example?subject=Report%20BUG"));
  EXPECT_EQ(Fakes::LastOpenedUrl(), "mailto:help@test.example?subject=Report%20BUG");
  // A local file, a bare path, something a program would read as an option, a script scheme, a
  // newline inside an otherwise accepted address, and nothing at all.
  for (const char* bad : {"file:///etc/passwd", "/usr/bin/xterm", "--help", "javascript:alert(1)",
                          "https://x.test/\nrm", ""}) {
    EXPECT_FALSE(OS::OpenURL(bad)) << bad;
  }
  // A refused address must not replace the last accepted one.
  EXPECT_EQ(Fakes::LastOpenedUrl(), "mailto:help@test.example?subject=Report%20BUG");
  EXPECT_TRUE(Fakes::LogContainsSince(0, "only http, https and mailto"));
}

TEST_F(OsTest, XdgOpenGetsTheAddressAsOneArgumentWithoutAShell) {
  StandInPrograms programs(dir_);
  ScopedEnv env;
  env.Set("PATH", programs.bin() + ":/usr/bin:/bin");
  Install(false);
  // A shell would run the touch and the id, and split the text at the semicolon and the space. The
  // test checks both that the argument arrives unchanged and that the file was not made.
  std::string hostile = "https://x.test/?q=$(touch " + (dir_ / "pwned") + ")&a=`id`;b='c' d";
  ASSERT_TRUE(OS::OpenURL(hostile));
  programs.WaitForCalls(1);
  auto calls = programs.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", hostile}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

TEST_F(OsTest, AMissingXdgOpenIsLoggedNotFatal) {
  ScopedEnv env;
  // This folder is never created, so the search for xdg-open finds nothing.
  env.Set("PATH", dir_ / "empty");
  Install(false);
  EXPECT_FALSE(OS::OpenURL("https://x.test/"));
}

// A space becomes "+", so a real "+" has to become %2B to stay distinct. Other characters are
// escaped byte by byte: "è" is two bytes in UTF-8 and gives %C3%A8.
TEST_F(OsTest, EscapeAndVersion) {
  EXPECT_EQ(OS::EscapeURL("Report BUG"), "Report+BUG");
  EXPECT_EQ(OS::EscapeURL("I found this bug in Veravoz IDLE: \r\n"),
            "I+found+this+bug+in+Veravoz+IDLE%3A+%0D%0A");
  EXPECT_EQ(OS::EscapeURL("è+&="), "%C3%A8%2B%26%3D");
  EXPECT_FALSE(OS::AppVersion().empty());
}

TEST_F(OsTest, QuitAsksTheRuntimeToEnd) {
  Install(true);
  Runtime runtime;
  EXPECT_FALSE(runtime.quitRequested());
  OS::Quit();
  EXPECT_TRUE(runtime.quitRequested());
  EXPECT_TRUE(Fakes::QuitRequested());
}

class NotificationTest : public PlatformTest {
 protected:
  // The time is relative to Clock::Now(), so build it after Install; with the fake clock,
  // AdvanceClock can then carry it past its due time.
  LocalNotification Reminder(std::chrono::seconds in) {
    return {"Torna!", "I tuoi follower ti aspettano", Clock::Now() + in};
  }
  // The first field is the id that Schedule is given; the two must match or the channel counts as
  // unregistered.
  NotificationChannel Channel() {
    return {"channel_id", "Notification Channel", "Reminder notifications"};
  }
};

// The sequence the reminder component runs at every start and return.
TEST_F(NotificationTest, TheFakeKeepsExactlyTheRemindersStillPending) {
  Install(true);
  Notifications::CancelAllDisplayed();
  Notifications::RegisterChannel(Channel());
  int first = Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id");
  EXPECT_GT(first, 0);
  EXPECT_EQ(Notifications::Status(first), NotificationStatus::Scheduled);
  int second = Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id");
  EXPECT_NE(second, first);
  EXPECT_EQ(Fakes::PendingNotifications().size(), 2u);
  Notifications::CancelAll();
  EXPECT_TRUE(Fakes::PendingNotifications().empty());
  EXPECT_EQ(Notifications::Status(first), NotificationStatus::Unknown);
  int third = Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id");
  auto pending = Fakes::PendingNotifications();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, third);
  EXPECT_EQ(pending[0].title, "Torna!");
  EXPECT_EQ(pending[0].channel, "channel_id");
  // Two hours later it has been delivered; a cancel of the displayed ones removes it.
  Fakes::AdvanceClock(2 * 3600 + 1);
  EXPECT_TRUE(Fakes::PendingNotifications().empty());
  EXPECT_EQ(Notifications::Status(third), NotificationStatus::Delivered);
  Notifications::CancelAllDisplayed();
  EXPECT_EQ(Notifications::Status(third), NotificationStatus::Unknown);
}

// A missing channel is only logged; the reminder is still scheduled and gets an id.
TEST_F(NotificationTest, AnUnregisteredChannelIsLogged) {
  Install(true);
  EXPECT_GT(Notifications::Schedule(Reminder(std::chrono::hours(1)), "other"), 0);
  EXPECT_TRUE(Fakes::LogContainsSince(0, "channel 'other' was not registered"));
}

TEST_F(NotificationTest, WithoutAUserSessionEverythingIsUnavailable) {
  ScopedEnv env;
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  Install(false);
  Notifications::RegisterChannel(Channel());
  int id = Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id");
  // 0 is the id of a failed Schedule. Asking for its status must answer Unavailable here, not
  // Unknown.
  EXPECT_EQ(id, 0);
  EXPECT_EQ(Notifications::Status(id), NotificationStatus::Unavailable);
  Notifications::CancelAll();
  EXPECT_STREQ(Notifications::StatusName(NotificationStatus::Unavailable), "unavailable");
}

TEST_F(NotificationTest, TheDesktopSchedulesASystemdTimerRunningNotifySend) {
  StandInPrograms programs(dir_);
  ScopedEnv env;
  std::filesystem::create_directories(dir_ / "run");
  env.Set("PATH", programs.bin() + ":/usr/bin:/bin");
  env.Set("XDG_RUNTIME_DIR", dir_ / "run");
  env.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir_ / "run/bus"));
  env.Set("STANDIN_RC", "0");
  test::WriteFile(dir_ / "run/systemd/private", "");  // the user manager's socket
  Install(false);
  Notifications::RegisterChannel(Channel());
  // A fixed date lets the calendar argument be compared exactly. It must lie ahead of the clock,
  // since the inactive timer below is expected to count as not due yet.
  auto fire = Clock::ParseLocal("2031-05-04 10:00:00");
  // The leading "-t" would be taken by notify-send as an option, and the rest would be run by a
  // shell.
  std::string title = "-t $(touch " + (dir_ / "pwned") + ")";
  int id = Notifications::Schedule({title, "testo; `id`", *fire}, "channel_id");
  ASSERT_GT(id, 0);
  // Read without waiting: Schedule has to have seen systemd-run finish, as it also reports that
  // program's failure.
  auto calls = programs.Calls();
  ASSERT_EQ(calls.size(), 1u);
  const auto& run = calls[0];
  ASSERT_GE(run.size(), 6u);
  EXPECT_EQ(run[0], "systemd-run");
  EXPECT_NE(std::find(run.begin(), run.end(), "--user"), run.end());
  EXPECT_NE(std::find(run.begin(), run.end(), "--on-calendar=2031-05-04 10:00:00"), run.end());
  EXPECT_EQ(std::vector<std::string>(run.end() - 2, run.end()),
            (std::vector<std::string>{title, "testo; `id`"}));
  auto notify = std::find(run.begin(), run.end(), "notify-send");
  ASSERT_NE(notify, run.end());
  EXPECT_EQ(*(run.end() - 3), "--") << "the title cannot be read as an option";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));

  EXPECT_EQ(Notifications::Status(id),
            NotificationStatus::Scheduled);  // systemctl is-active says 0
  // Programs started from now on inherit this value. 3 is what systemctl is-active returns for an
  // inactive unit; it stays set, so the last Schedule fails too.
  env.Set("STANDIN_RC", "3");
  EXPECT_EQ(Notifications::Status(id), NotificationStatus::Unknown);  // inactive, not due yet
  Notifications::CancelAll();
  calls = programs.Calls();
  // One systemd-run, two is-active queries and one stop.
  ASSERT_EQ(calls.size(), 4u);
  ASSERT_EQ(calls[3].size(), 5u);
  EXPECT_EQ(std::vector<std::string>(calls[3].begin(), calls[3].end() - 1),
            (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop"}));
  // Only this installation's timers: the pattern carries the prefix of its unit names.
  ASSERT_EQ(calls[0][4].rfind("--unit=veravoz-reminder-", 0), 0u);
  const std::string unit = calls[0][4].substr(std::string("--unit=").size());
  // "veravoz-reminder-" has 17 characters; the next 17 are the installation's own part with its
  // closing dash. A pattern without that part would also stop the timers of other data folders.
  const std::string prefix = unit.substr(0, std::string("veravoz-reminder-").size() + 17);
  EXPECT_EQ(calls[3][4], prefix + "*.timer");
  EXPECT_NE(calls[3][4], "veravoz-reminder-*.timer");
  // A failing systemd-run is reported, no id.
  EXPECT_EQ(Notifications::Schedule({"a", "b", *fire}, "channel_id"), 0);
}

// The reminder outlives the game: a restart (the platform installed again over the same data
// folder) still knows it, asks about it and withdraws it when the next one replaces it.
TEST_F(NotificationTest, ThePendingReminderSurvivesARestartAndIsWithdrawnWhenReplaced) {
  Install(true);
  Notifications::RegisterChannel(Channel());
  const int before = Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id");
  ASSERT_GT(before, 0);
  Platform::Shutdown();

  Install(true);
  auto pending = Fakes::PendingNotifications();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, before);
  EXPECT_EQ(pending[0].title, "Torna!");
  EXPECT_EQ(pending[0].text, "I tuoi follower ti aspettano");
  EXPECT_EQ(pending[0].channel, "channel_id");
  EXPECT_EQ(Notifications::Status(before), NotificationStatus::Scheduled);
  Notifications::RegisterChannel(Channel());
  const int after = Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id");
  EXPECT_GT(after, before) << "ids go on, so a new reminder never takes an old one's name";
  // Must withdraw both the reminder read back from the data folder and the one just scheduled.
  Notifications::CancelAll();
  EXPECT_EQ(Notifications::Status(before), NotificationStatus::Unknown);
  EXPECT_TRUE(Fakes::PendingNotifications().empty());
  Platform::Shutdown();

  // A third start shows that the cancel itself was saved, not just applied in memory.
  Install(true);
  EXPECT_TRUE(Fakes::PendingNotifications().empty()) << "a withdrawn reminder stays withdrawn";
}

TEST_F(NotificationTest, ADamagedRemindersFileIsLoggedAndForgotten) {
  // Cut off before the closing brace, and with text where a number belongs.
  test::WriteFile(data() + "/notifications.json", "{\"nextId\": \"many\"");
  Install(true);
  EXPECT_TRUE(Fakes::PendingNotifications().empty());
  EXPECT_TRUE(Fakes::LogContainsSince(0, "notifications.json not read"));
  Notifications::RegisterChannel(Channel());
  EXPECT_GT(Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id"), 0);
  EXPECT_EQ(Fakes::PendingNotifications().size(), 1u);
}

TEST_F(NotificationTest, IdsAtTheTopOfTheIntRangeInTheFileDoNotOverflow) {
  // 2147483647 is the largest int. In the first file it is the next id itself; in the second
  // nextId is low, but a kept reminder already holds the top id, so counting on from either would
  // overflow. As b must exceed a, the first new id cannot be the top one.
  for (const char* file :
       {R"({"nextId": 2147483647, "reminders": []})",
        R"({"nextId": 5, "reminders": [{"id": 2147483647, "title": "t", "text": "x",
            "channel": "channel_id", "unit": "", "fireTime": 4000000000}]})"}) {
    test::WriteFile(data() + "/notifications.json", file);
    Install(true);
    Notifications::RegisterChannel(Channel());
    const int a = Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id");
    const int b = Notifications::Schedule(Reminder(std::chrono::hours(3)), "channel_id");
    EXPECT_GT(a, 0) << file;
    EXPECT_GT(b, a) << file;
    // Shut down in each round so that the next Install reads the next file. TearDown then calls
    // Shutdown once more, which must do no harm.
    Platform::Shutdown();
  }
}

class DesktopNotificationTest : public NotificationTest {
 protected:
  // A desktop session with the stand-in programs; `manager`: the systemd user instance runs.
  void Session(bool manager) {
    std::filesystem::create_directories(dir_ / "run");
    env_.Set("PATH", programs_.bin() + ":/usr/bin:/bin");
    env_.Set("XDG_RUNTIME_DIR", dir_ / "run");
    env_.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir_ / "run/bus"));
    env_.Set("STANDIN_RC", "0");
    // This file is the only difference between a session with timers and one where notifications
    // are unavailable.
    if (manager) test::WriteFile(dir_ / "run/systemd/private", "");
  }
  // Gives the unit name without its 7-character "--unit=" prefix, or an empty string if the call
  // names no unit.
  static std::string UnitOf(const std::vector<std::string>& run) {
    for (const std::string& a : run)
      if (a.rfind("--unit=", 0) == 0) return a.substr(7);
    return "";
  }
  // Built from the base fixture's folder, which exists before this member and is removed after it.
  StandInPrograms programs_{dir_};
  ScopedEnv env_;
};

TEST_F(DesktopNotificationTest, ARestartedGameWithdrawsTheReminderItScheduledBefore) {
  Session(true);
  Install(false);
  Notifications::RegisterChannel(Channel());
  const int first = Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id");
  ASSERT_GT(first, 0);
  Platform::Shutdown();

  Install(false);
  // Still known: asked about by its own unit.
  EXPECT_EQ(Notifications::Status(first), NotificationStatus::Scheduled);
  Notifications::RegisterChannel(Channel());
  ASSERT_GT(Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id"), first);
  Notifications::CancelAll();
  auto calls = programs_.Calls();
  ASSERT_EQ(calls.size(), 4u);  // run, is-active, run, stop
  const std::string firstUnit = UnitOf(calls[0]), secondUnit = UnitOf(calls[2]);
  // The query names the timer, not the service it starts, and uses the unit saved before the
  // restart.
  EXPECT_EQ(calls[1], (std::vector<std::string>{"systemctl", "--user", "--quiet", "is-active",
                                                firstUnit + ".timer"}));
  EXPECT_NE(firstUnit, secondUnit);
  // Both runs name their units with the same prefix, and the stop takes everything under it.
  const std::string prefix = firstUnit.substr(0, firstUnit.find('-', 17) + 1);
  // The search for the dash starts at 17 to skip the two in "veravoz-reminder-", so the prefix
  // ends after the installation's part.
  EXPECT_EQ(secondUnit.rfind(prefix, 0), 0u);
  EXPECT_EQ(calls[3].back(), prefix + "*.timer");
  // The prefix goes into a stop pattern, where a character such as "*" or "?" would match more
  // than intended.
  for (const std::string& unit : {firstUnit, secondUnit})
    for (char c : unit)
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-') << unit;
}

TEST_F(DesktopNotificationTest, AnotherDataFolderHasUnitsOfItsOwn) {
  Session(true);
  Install(false);
  Notifications::RegisterChannel(Channel());
  ASSERT_GT(Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id"), 0);
  Platform::Shutdown();
  PlatformConfig other = Config(false);
  other.dataDir = dir_ / "other-data";
  Platform::Install(other);
  Notifications::RegisterChannel(Channel());
  ASSERT_GT(Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id"), 0);
  auto calls = programs_.Calls();
  ASSERT_EQ(calls.size(), 2u);
  const std::string a = UnitOf(calls[0]), b = UnitOf(calls[1]);
  // 34 characters cover the fixed 17 and the folder's own 17. Comparing whole names would prove
  // nothing, as they may differ in the part after that.
  EXPECT_NE(a.substr(0, 34), b.substr(0, 34)) << a << " / " << b;
}

// A container or a CI runner: the programs and a runtime folder are there, no user manager.
TEST_F(DesktopNotificationTest, WithoutASystemdUserInstanceItLogsOnceAndSkips) {
  Session(false);
  Install(false);
  // Taken after Install, so the one expected line must come from the calls in the loop.
  const size_t mark = Fakes::LogMark();
  for (int i = 0; i < 3; ++i) {
    Notifications::CancelAllDisplayed();
    Notifications::RegisterChannel(Channel());
    EXPECT_EQ(Notifications::Schedule(Reminder(std::chrono::hours(2)), "channel_id"), 0);
    // Id 1 was never handed out, yet the answer is Unavailable: the missing manager counts before
    // the id does.
    EXPECT_EQ(Notifications::Status(1), NotificationStatus::Unavailable);
    Notifications::CancelAll();
  }
  EXPECT_TRUE(programs_.Calls().empty()) << "no program is started";
  int lines = 0;
  for (const std::string& line : Fakes::LogLinesSince(mark)) {
    // Adds 1 for each matching line; the check below it also demands that no line is logged as an
    // error, since this is a normal situation.
    lines += line.find("Notifications: unavailable") != std::string::npos;
    EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace vz
