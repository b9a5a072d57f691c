// A kill at any moment of a payment: the game is killed (SIGKILL, in a child process) after each
// of its disk writes and before chosen frames, then started again in the same data folder, where a
// reward still owed is collected. Every run must end with the reward paid exactly once. Passive
// income, which owes nothing after a kill, must be on disk from the frame of each payout.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/save_transfer.h"
#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "game/income/offline_earnings.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/clock.h"
#include "platform/internal.h"
#include "platform/prefs.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/support/game_hooks.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// One way the game pays. `restart` starts the game again up to where a reward still owed shows
// `owedPanel`; `collect` then takes it. A path with no restart pays nothing later: what the kill
// left on disk is the verdict.
struct PaymentPath {
  std::string name;
  std::string setup;  // before the game starts, written once and copied for every kill
  std::string play;   // starts the game, pays, quits
  std::string restart, owedPanel, collect;
  int32_t baseCoins = 0;
  int32_t payment = 0;  // coins one payment adds
};

enum class Kill { None, AtWrite, AtFrame };

struct PlayReport {
  int32_t writes = 0, frames = 0;
  int32_t payFrame = -1;                            // the frame whose end shows the coins paid
  int32_t writesBeforePay = -1, writesAfterPay = -1;  // around that frame
  int32_t ok = 0;
};

int32_t MirrorCoins() {
  GameObject* go = GameObject::Find("TempVar");
  auto* mirror = go ? go->GetComponent<TempVar_FromJsonClass>() : nullptr;
  return mirror ? mirror->coinsTemp : -1;
}

void Install(const fs::path& dir) {
  PlatformConfig config;
  config.fake = true;
  config.dataDir = dir.string();
  Platform::Install(config);
  driver::RegisterGameCommands();
}

using test_support::GameHooks;

// Runs `body` in a child process; false when the child died (killed) before reporting.
template <class T, class F>
bool InChild(F&& body, T& out) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    T r = body();
    if (::write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  const bool got = ::read(fds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int32_t RunLines(driver::ScriptSession& s, const std::string& lines, const std::string& what) {
  const driver::CommandResult r = s.Run(lines);
  if (!r.ok()) std::cerr << what << ": " << r.message << "\n";
  return r.ok() ? 1 : 0;
}

PlayReport Play(const PaymentPath& p, const fs::path& dir, Kill kill, int at, bool watch) {
  Install(dir);
  PlayReport rep;
  platform_detail::SetWriteObserverForTests([&rep, kill, at](const std::string&) {
    ++rep.writes;
    if (kill == Kill::AtWrite && rep.writes == at) ::raise(SIGKILL);
  });
  driver::SessionHooks hooks = GameHooks();
  hooks.runFrame = [&rep, &p, kill, at, watch](float dt) {
    ++rep.frames;
    if (kill == Kill::AtFrame && rep.frames == at) ::raise(SIGKILL);
    const int32_t writesBefore = rep.writes;
    Runtime::Current().Frame(dt);
    if (watch && rep.payFrame < 0 && MirrorCoins() >= p.baseCoins + p.payment) {
      rep.payFrame = rep.frames;
      rep.writesBeforePay = writesBefore;
      rep.writesAfterPay = rep.writes;
    }
    return true;
  };
  std::ostringstream out, err;
  {
    driver::ScriptSession s("kill-campaign", hooks, out, err);
    rep.ok = RunLines(s, p.play, p.name + " play");
  }
  Platform::Shutdown();
  return rep;
}

// Starts the game again, collects what it still owes, and answers the coins in the save.
int32_t Settle(const PaymentPath& p, const fs::path& dir) {
  Install(dir);
  if (!p.restart.empty()) {
    const driver::SessionHooks hooks = GameHooks();
    std::ostringstream out, err;
    driver::ScriptSession s("kill-campaign-check", hooks, out, err);
    if (!RunLines(s, p.restart, p.name + " restart")) return -2;
    if (!p.owedPanel.empty() && s.Run("expect active " + p.owedPanel).ok() &&
        !RunLines(s, p.collect, p.name + " collect"))
      return -2;
    if (!RunLines(s, "quit", p.name + " quit")) return -2;
  }
  PlayerDataClass record;
  std::string error;
  const bool read =
      SaveFile::Read(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, &error);
  Platform::Shutdown();
  return read ? record.coins : -1;
}

// The outcome of one kill.
enum Verdict : int32_t { kOnce = 0, kTwice = 1, kLost = 2, kBroken = 3 };

struct Tally {
  int kills = 0, twice = 0, lost = 0, broken = 0;
  std::vector<std::string> cases;  // the failing ones
};

// Runs `jobs` in child processes, a few at a time; each answers a verdict.
std::vector<int32_t> RunAll(const std::vector<std::function<int32_t()>>& jobs, size_t parallel) {
  std::vector<int32_t> verdicts(jobs.size(), kBroken);
  std::map<pid_t, std::pair<size_t, int>> running;
  size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    while (running.size() < parallel && next < jobs.size()) {
      int fds[2];
      if (::pipe(fds) != 0) break;
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        const int32_t v = jobs[next]();
        if (::write(fds[1], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) ::_exit(3);
        ::_exit(0);
      }
      ::close(fds[1]);
      running[pid] = {next++, fds[0]};
    }
    int status = 0;
    const pid_t done = ::waitpid(-1, &status, 0);
    auto it = running.find(done);
    if (it == running.end()) continue;
    int32_t v = kBroken;
    if (::read(it->second.second, &v, sizeof v) == static_cast<ssize_t>(sizeof v))
      verdicts[it->second.first] = v;
    ::close(it->second.second);
    running.erase(it);
  }
  return verdicts;
}

fs::path Seed(const PaymentPath& p) {
  const fs::path dir = test_support::MakeTempDir("veravoz-kill-seed");
  int32_t ok = 0;
  InChild(
      [&] {
        Install(dir);
        int32_t r = 1;
        if (!p.setup.empty()) {
          const driver::SessionHooks hooks = GameHooks();
          std::ostringstream out, err;
          driver::ScriptSession s("kill-campaign-setup", hooks, out, err);
          r = RunLines(s, p.setup, p.name + " setup");
        }
        Platform::Shutdown();
        return r;
      },
      ok);
  EXPECT_EQ(ok, 1) << p.name;
  return dir;
}

// Every write of the unkilled run, and frames spread over it (`frameKills` of them).
Tally Campaign(const PaymentPath& p, int frameKills) {
  Tally tally;
  const fs::path seed = Seed(p);
  const fs::path refDir = test_support::MakeTempDir("veravoz-kill-ref");
  fs::copy(seed, refDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  PlayReport ref;
  EXPECT_TRUE(InChild([&] { return Play(p, refDir, Kill::None, 0, true); }, ref)) << p.name;
  EXPECT_EQ(ref.ok, 1) << p.name << ": the unkilled run fails";
  EXPECT_GT(ref.payFrame, 0) << p.name << ": the unkilled run pays nothing";
  int32_t refCoins = -1;
  InChild([&] { return Settle(p, refDir); }, refCoins);
  EXPECT_EQ(refCoins, p.baseCoins + p.payment) << p.name << ": the unkilled run";
  fs::remove_all(refDir);

  struct Case {
    Kill kill;
    int at;
  };
  std::vector<Case> cases;
  for (int w = 1; w <= ref.writes; ++w) cases.push_back({Kill::AtWrite, w});
  const int step = std::max(1, ref.frames / std::max(1, frameKills));
  for (int f = 1; f <= ref.frames; f += step) cases.push_back({Kill::AtFrame, f});
  // Densely around the payment, where the writes of the save and the preferences fall.
  for (int f = std::max(1, ref.payFrame - 3); f <= ref.payFrame + 90; f += 3)
    cases.push_back({Kill::AtFrame, f});

  std::vector<std::function<int32_t()>> jobs;
  for (const Case& c : cases)
    jobs.push_back([&p, &seed, &ref, c]() -> int32_t {
      const fs::path dir = test_support::MakeTempDir("veravoz-kill");
      fs::copy(seed, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      PlayReport killed;
      InChild([&] { return Play(p, dir, c.kill, c.at, false); }, killed);
      int32_t coins = -1;
      InChild([&] { return Settle(p, dir); }, coins);
      fs::remove_all(dir);
      if (coins < 0) return kBroken;
      const int32_t once = p.baseCoins + p.payment;
      if (coins >= p.baseCoins + 2 * p.payment) return kTwice;
      if (!p.restart.empty()) return coins == once ? kOnce : coins > once ? kTwice : kLost;
      // Paid in the frame itself: a kill after that frame (or after its writes) must find the
      // coins on disk; one before it, none.
      const bool after = c.kill == Kill::AtFrame ? c.at > ref.payFrame : c.at >= ref.writesAfterPay;
      const bool before =
          c.kill == Kill::AtFrame ? c.at <= ref.payFrame : c.at <= ref.writesBeforePay;
      if (after && coins < once) return kLost;
      if (before && coins >= once) return kTwice;
      return kOnce;
    });
  const std::vector<int32_t> verdicts = RunAll(jobs, 6);
  for (size_t i = 0; i < cases.size(); ++i) {
    ++tally.kills;
    const std::string where = p.name + (cases[i].kill == Kill::AtWrite ? " write " : " frame ") +
                              std::to_string(cases[i].at);
    switch (verdicts[i]) {
      case kTwice:
        ++tally.twice;
        tally.cases.push_back(where + ": paid twice");
        break;
      case kLost:
        ++tally.lost;
        tally.cases.push_back(where + ": lost");
        break;
      case kBroken:
        ++tally.broken;
        tally.cases.push_back(where + ": no save after the restart");
        break;
      default:
        break;
    }
  }
  fs::remove_all(seed);
  return tally;
}

const std::string kPlayer =
    "pref AlredyPlayed int 1\npref TermsAccettati int 1\npref PlayerNickname text \"Ada\"\n"
    "pref TutorialDone int 1\n";
const std::string kResultDraws =
    "rng float 6000\nrng float 300\nrng float 500\nrng float 50\nrng float 9\nrng int 12\n";

std::vector<PaymentPath> Paths() {
  std::vector<PaymentPath> paths;
  // A result owed at the start: its panel shows and its close pays.
  paths.push_back({"result",
                   "save nickname=\"Ada\" roomLevel=2 coins=1000 voiceOver=5\n" + kPlayer +
                       "pref InReward int 1\npref SelectedCategory int 1\n",
                   "start\nwait 5\n" + kResultDraws +
                       "wait 2\nexpect active RewardVlipPanel\ntap Box/CloseButton\nwait 2\nquit\n",
                   "start\nwait 5\n" + kResultDraws + "wait 2\n", "RewardVlipPanel",
                   "tap Box/CloseButton\nwait 1\n", 1000, 330});
  // The review prompt's reward.
  paths.push_back({"review",
                   "save nickname=\"Ada\" roomLevel=1 coins=0\n" + kPlayer +
                       "pref ReviewCounter int 10\n",
                   "start\nwait 6\nexpect active ReviewMainPanel\nwait 3.1\n"
                   "tap PromptReviewButton\nwait 2\nquit\n",
                   "start\nwait 6\n", "ReviewMainPanel", "wait 3.1\ntap PromptReviewButton\nwait 1\n",
                   0, 500});
  // A day away: one hour's earnings, collected with the back key.
  paths.push_back({"offline",
                   "save nickname=\"Ada\" roomLevel=1 smartphoneLevel=1 coins=50\n" + kPlayer +
                       "pref LastLogin text \"2026-12-19 08:44:30\"\n",
                   "clock 2026-12-20T10:00:00\nstart\nwait 6\nexpect active OfflineRewardsPanel\n"
                   "wait 3.2\nback\nwait 2\nquit\n",
                   "clock 2026-12-20T10:00:40\nstart\nwait 6\n", "OfflineRewardsPanel",
                   "wait 3.2\nback\nwait 1\n", 50, 35});
  // Extra coins for an advertisement: owed to nobody after a kill, so paid in their own frame.
  paths.push_back({"extra coins",
                   "save nickname=\"Ada\" coins=5 followers=1000 roomLevel=1 smartphoneLevel=1 "
                   "internetLevel=1 entertainmentLevel=1\n" +
                       kPlayer,
                   "start\nwait 6\ntap UpgradeTabButton\nwait 1\nrng int 3\n"
                   "tap SmartphoneUpgradeGaObj\nwait 1\nads earns\ntap GuardaVideoButton\n"
                   "frames 30\n",
                   "", "", "", 5, 360});
  return paths;
}

TEST(KillCampaign, NoPaymentIsMadeTwiceOrLostWhereverTheProcessDies) {
  int kills = 0, twice = 0, lost = 0, broken = 0;
  std::vector<std::string> failing;
  for (const PaymentPath& p : Paths()) {
    const Tally t = Campaign(p, 40);
    kills += t.kills;
    twice += t.twice;
    lost += t.lost;
    broken += t.broken;
    failing.insert(failing.end(), t.cases.begin(), t.cases.end());
    std::cout << p.name << ": " << t.kills << " kills, " << t.twice << " paid twice, " << t.lost
              << " lost\n";
  }
  std::string list;
  for (const std::string& f : failing) list += "  " + f + "\n";
  EXPECT_GE(kills, 200);
  EXPECT_EQ(twice, 0) << list;
  EXPECT_EQ(lost, 0) << list;
  EXPECT_EQ(broken, 0) << list;
}

// `import-save` into an empty data folder, killed after each of its writes: a start afterwards
// plays the imported save whenever that save reached the disk.
TEST(KillCampaign, AnImportKilledAfterItsSaveIsWrittenIsThePlayersSave) {
  const fs::path source = test_support::MakeTempDir("veravoz-kill-import-src");
  const std::string file = (source / "mine.json").string();
  {
    PlayerDataClass record;
    record.nickname = "Ada";
    record.roomLevel = 1;
    record.coins = 4242;
    std::ofstream(file) << SerializeRecord(record);
  }
  // The unkilled import: how many writes it makes.
  int32_t writes = 0;
  {
    const fs::path dir = test_support::MakeTempDir("veravoz-kill-import");
    InChild(
        [&] {
          int32_t n = 0;
          platform_detail::SetWriteObserverForTests([&n](const std::string&) { ++n; });
          app::ImportSave({file, "--data-dir", dir.string()});
          return n;
        },
        writes);
    fs::remove_all(dir);
  }
  ASSERT_GE(writes, 2);  // the save, then the preferences
  const PaymentPath start{"import", "", "", "start\nwait 7\n", "", "", 0, 0};
  int lost = 0;
  std::string list;
  for (int32_t k = 1; k <= writes; ++k) {
    const fs::path dir = test_support::MakeTempDir("veravoz-kill-import");
    int32_t ignored = 0;
    InChild(
        [&] {
          int32_t n = 0;
          platform_detail::SetWriteObserverForTests([&n, k](const std::string&) {
            if (++n == k) ::raise(SIGKILL);
          });
          return app::ImportSave({file, "--data-dir", dir.string()});
        },
        ignored);
    const bool saveWritten = fs::exists(dir / "playerData.json");
    int32_t coins = -1;
    InChild([&] { return Settle(start, dir); }, coins);
    if (saveWritten && coins != 4242) {
      ++lost;
      list += "  killed after write " + std::to_string(k) + ": coins " + std::to_string(coins) + "\n";
    }
    fs::remove_all(dir);
  }
  EXPECT_EQ(lost, 0) << list;
  fs::remove_all(source);
}

// ---- passive income ----------------------------------------------------------------------
// Nothing is owed after a kill: every payout must already be on disk, and the time it covered
// must not be paid again as time away by the next start.

constexpr int kMaxPayouts = 16;

struct PassiveReport {
  int32_t frames = 0, writes = 0, payouts = 0;
  int32_t payFrame[kMaxPayouts] = {};     // the frame that paid
  int32_t coinsAfter[kMaxPayouts] = {};   // the mirror's coins after it
  int32_t writesBefore[kMaxPayouts] = {}, writesAfter[kMaxPayouts] = {};  // around that frame
  int64_t paidAt[kMaxPayouts] = {};       // the wall clock at that frame, whole seconds
  bool offlinePaid[kMaxPayouts] = {};     // the offline panel's opening paid, after that frame
  int64_t endAt = 0;                      // the wall clock after the last frame
  int32_t ok = 0;
};

struct Passive {
  std::string setup, play, restart;
  int32_t baseCoins = 0;
  int64_t lastLogin = 0;  // the stamp before the session, whole seconds
  int64_t restartAt = 0;  // the restart's wall clock, whole seconds
};

int64_t Seconds(const std::string& local) {
  const auto t = Clock::ParseLocal(local);
  return t ? std::chrono::duration_cast<std::chrono::seconds>(t->time_since_epoch()).count() : -1;
}

PassiveReport PlayPassive(const Passive& p, const fs::path& dir, Kill kill, int at) {
  Install(dir);
  PassiveReport rep;
  platform_detail::SetWriteObserverForTests([&rep, kill, at](const std::string&) {
    ++rep.writes;
    if (kill == Kill::AtWrite && rep.writes == at) ::raise(SIGKILL);
  });
  driver::SessionHooks hooks = GameHooks();
  int32_t last = -1;
  bool offlinePaid = false;
  hooks.runFrame = [&rep, &last, &offlinePaid, kill, at](float dt) {
    ++rep.frames;
    if (kill == Kill::AtFrame && rep.frames == at) ::raise(SIGKILL);
    const int32_t writesBefore = rep.writes;
    Runtime::Current().Frame(dt);
    const int32_t coins = MirrorCoins();
    // Once paid, the panel's opening stays paid (the panel itself goes after its closing slide).
    const GameObject* panel = GameObject::Find("OfflineRewardsPanel");
    const auto* earnings = panel ? panel->GetComponent<Genera_GuadagniOffline>() : nullptr;
    offlinePaid = offlinePaid || (earnings && earnings->paid());
    if (last >= 0 && coins > last && rep.payouts < kMaxPayouts) {
      const int i = rep.payouts++;
      rep.payFrame[i] = rep.frames;
      rep.coinsAfter[i] = coins;
      rep.writesBefore[i] = writesBefore;
      rep.writesAfter[i] = rep.writes;
      rep.paidAt[i] = std::chrono::duration_cast<std::chrono::seconds>(
                          Clock::Now().time_since_epoch())
                          .count();
      rep.offlinePaid[i] = offlinePaid;
    }
    if (coins >= 0) last = coins;
    rep.endAt =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::Now().time_since_epoch()).count();
    return true;
  };
  std::ostringstream out, err;
  {
    driver::ScriptSession s("kill-campaign-passive", hooks, out, err);
    rep.ok = RunLines(s, p.play, "passive play");
  }
  Platform::Shutdown();
  return rep;
}

// What a kill left: the coins on disk, then the time away the next start measures.
struct Aftermath {
  int32_t coins = -1;
  int32_t offlineSeconds = -1;
};

Aftermath SettlePassive(const Passive& p, const fs::path& dir) {
  Aftermath a;
  Install(dir);
  PlayerDataClass record;
  if (SaveFile::Read(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, nullptr))
    a.coins = record.coins;
  {
    const driver::SessionHooks hooks = GameHooks();
    std::ostringstream out, err;
    driver::ScriptSession s("kill-campaign-passive-check", hooks, out, err);
    if (RunLines(s, p.restart, "passive restart"))
      a.offlineSeconds = PlayerPrefs::GetInt(pref::OfflineSeconds);
  }
  Platform::Shutdown();
  return a;
}

// Where a passive-income kill lands: at a frame, or right after a write.
struct PassiveKill {
  Kill kill;
  int at;
};

// Plays from SEED in a child killed as K says, then starts again in another child: what that
// start found.
Aftermath KillThenSettle(const Passive& p, const fs::path& seed, const PassiveKill& k) {
  const fs::path dir = test_support::MakeTempDir("veravoz-kill");
  fs::copy(seed, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  PassiveReport killed;
  InChild([&] { return PlayPassive(p, dir, k.kill, k.at); }, killed);
  Aftermath after;
  InChild([&] { return SettlePassive(p, dir); }, after);
  fs::remove_all(dir);
  return after;
}

// How many of the unkilled run's payouts a kill as K leaves made: those in frames that ran
// whole, or whose write was done.
int PayoutsBefore(const PassiveReport& ref, const PassiveKill& k) {
  int paid = 0;
  for (int i = 0; i < ref.payouts; ++i)
    if (k.kill == Kill::AtFrame ? ref.payFrame[i] < k.at : ref.writesAfter[i] <= k.at)
      paid = i + 1;
  return paid;
}

TEST(KillCampaign, PassivePayoutsAreOnDiskRightAfterThemAndTheirTimeIsNotPaidAgain) {
  Passive p;
  // Room 3 with the smartphone at level 2: 6 coins about every ten seconds.
  p.setup = "save nickname=\"Ada\" roomLevel=3 smartphoneLevel=2 coins=100 internetLevel=1 "
            "entertainmentLevel=1\n" +
            kPlayer + "pref LastLogin text \"2026-12-20 09:59:30\"\n";
  p.play = "clock 2026-12-20T10:00:00\nstart\nwait 48\nquit\n";
  // Half an hour later: long enough for the time away to be measured and offered.
  p.restart = "clock 2026-12-20T10:30:00\nstart\nwait 1\n";
  p.baseCoins = 100;
  p.lastLogin = Seconds("2026-12-20 09:59:30");
  p.restartAt = Seconds("2026-12-20 10:30:00");
  ASSERT_GT(p.lastLogin, 0);

  const PaymentPath seedPath{"passive", p.setup, "", "", "", "", 0, 0};
  const fs::path seed = Seed(seedPath);
  PassiveReport ref;
  {
    const fs::path dir = test_support::MakeTempDir("veravoz-kill-ref");
    fs::copy(seed, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_TRUE(InChild([&] { return PlayPassive(p, dir, Kill::None, 0); }, ref));
    fs::remove_all(dir);
  }
  ASSERT_EQ(ref.ok, 1) << "the unkilled run fails";
  ASSERT_GE(ref.payouts, 3) << "the unkilled run pays too little";
  for (int i = 0; i < ref.payouts; ++i)
    EXPECT_EQ(ref.writesAfter[i], ref.writesBefore[i] + 1) << "payout " << i << " writes once";

  std::vector<PassiveKill> cases;
  // Right before and right after each payout, and a little later.
  for (int i = 0; i < ref.payouts; ++i)
    for (int d : {0, 1, 2, 3, 6, 30}) cases.push_back({Kill::AtFrame, ref.payFrame[i] + d});
  for (int w = 1; w <= ref.writes; ++w) cases.push_back({Kill::AtWrite, w});
  const int step = std::max(1, ref.frames / 10);
  for (int f = 1; f <= ref.frames; f += step) cases.push_back({Kill::AtFrame, f});

  std::vector<std::function<int32_t()>> jobs;
  for (const PassiveKill& c : cases)
    jobs.push_back([&p, &seed, &ref, c]() -> int32_t {
      const Aftermath after = KillThenSettle(p, seed, c);
      if (after.coins < 0 || after.offlineSeconds < 0) return kBroken;
      const int paid = PayoutsBefore(ref, c);
      const int32_t coins = paid > 0 ? ref.coinsAfter[paid - 1] : p.baseCoins;
      if (after.coins < coins) return kLost;
      if (after.coins > coins) return kTwice;
      // The next start measures the time away from no earlier than the last payout on disk (the
      // time before it is paid), and from no later than the end of the session (a quit's own
      // stamp); a second either way for the clock's whole seconds.
      const int64_t from = paid > 0 ? ref.paidAt[paid - 1] : p.lastLogin;
      if (after.offlineSeconds > p.restartAt - from + 1) return kTwice;
      if (after.offlineSeconds < p.restartAt - ref.endAt - 1) return kLost;
      return kOnce;
    });
  const std::vector<int32_t> verdicts = RunAll(jobs, 6);
  int twice = 0, lost = 0, broken = 0;
  std::string list;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string where = (cases[i].kill == Kill::AtWrite ? "write " : "frame ") +
                              std::to_string(cases[i].at);
    if (verdicts[i] == kTwice) ++twice, list += "  " + where + ": paid twice\n";
    if (verdicts[i] == kLost) ++lost, list += "  " + where + ": lost\n";
    if (verdicts[i] == kBroken) ++broken, list += "  " + where + ": no save after the restart\n";
  }
  std::cout << "passive income: " << cases.size() << " kills over " << ref.payouts
            << " payouts, " << twice << " paid twice, " << lost << " lost\n";
  EXPECT_GE(cases.size(), 30u);
  EXPECT_EQ(twice, 0) << list;
  EXPECT_EQ(lost, 0) << list;
  EXPECT_EQ(broken, 0) << list;
  fs::remove_all(seed);
}

// ---- passive income while the offline panel waits ----------------------------------------
// The time away is offered and not yet collected while payouts are made and saved. A kill then
// must leave that time away owed (offered once by the next start) and the time played paid (not
// offered again as time away).

TEST(KillCampaign, KillsWhileTheOfflinePanelWaitsNeitherLoseTheTimeAwayNorPayTheTimePlayed) {
  struct Scenario {
    const char* name;
    std::string play;
    bool collects;  // the panel is collected during the play
  };
  const Scenario scenarios[] = {
      // Left open to the end: the quit pays it.
      {"panel open to the quit", "clock 2026-12-20T10:00:00\nstart\nwait 48\nquit\n", false},
      // Collected after two payouts, then more payouts.
      {"collected between payouts",
       "clock 2026-12-20T10:00:00\nstart\nwait 25\nback\nwait 23\nquit\n", true},
  };
  constexpr int64_t kAway = 1200;  // twenty minutes before the session: under the hour's cap
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    Passive p;
    p.setup = "save nickname=\"Ada\" roomLevel=3 smartphoneLevel=2 coins=100 internetLevel=1 "
              "entertainmentLevel=1\n" +
              kPlayer + "pref LastLogin text \"2026-12-20 09:40:00\"\n";
    p.play = sc.play;
    // Five minutes after the session: what is owed then still opens the panel.
    p.restart = "clock 2026-12-20T10:05:00\nstart\nwait 1\n";
    p.baseCoins = 100;
    p.lastLogin = Seconds("2026-12-20 09:40:00");
    p.restartAt = Seconds("2026-12-20 10:05:00");
    ASSERT_GT(p.lastLogin, 0);

    const PaymentPath seedPath{"offline panel", p.setup, "", "", "", "", 0, 0};
    const fs::path seed = Seed(seedPath);
    PassiveReport ref;
    int32_t refFinal = -1;
    {
      const fs::path dir = test_support::MakeTempDir("veravoz-kill-ref");
      fs::copy(seed, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      ASSERT_TRUE(InChild([&] { return PlayPassive(p, dir, Kill::None, 0); }, ref));
      Aftermath done;
      ASSERT_TRUE(InChild([&] { return SettlePassive(p, dir); }, done));
      refFinal = done.coins;
      fs::remove_all(dir);
    }
    ASSERT_EQ(ref.ok, 1) << "the unkilled run fails";
    ASSERT_GE(ref.payouts, 4) << "the unkilled run pays too little";
    int unpaidPayouts = 0;
    for (int i = 0; i < ref.payouts; ++i) unpaidPayouts += ref.offlinePaid[i] ? 0 : 1;
    ASSERT_GE(unpaidPayouts, 2) << "payouts made while the panel waits";
    ASSERT_EQ(ref.offlinePaid[ref.payouts - 1], sc.collects);
    // What the quit pays: the offline panel's coins when it was still open.
    const int32_t quitPays = refFinal - ref.coinsAfter[ref.payouts - 1];
    if (sc.collects)
      EXPECT_EQ(quitPays, 0);
    else
      ASSERT_GT(quitPays, 0) << "the quit pays the open panel";

    std::vector<PassiveKill> cases;
    for (int i = 0; i < ref.payouts; ++i)
      for (int d : {0, 1, 2, 3, 6}) cases.push_back({Kill::AtFrame, ref.payFrame[i] + d});
    for (int w = 1; w <= ref.writes; ++w) cases.push_back({Kill::AtWrite, w});
    const int step = std::max(1, ref.frames / 8);
    for (int f = 1; f <= ref.frames; f += step) cases.push_back({Kill::AtFrame, f});

    std::vector<std::function<int32_t()>> jobs;
    for (const PassiveKill& c : cases)
      jobs.push_back([&p, &seed, &ref, quitPays, kAway, c]() -> int32_t {
        const Aftermath after = KillThenSettle(p, seed, c);
        if (after.coins < 0 || after.offlineSeconds < 0) return kBroken;
        // The payments made in frames before the kill (passive payouts and a collection).
        const int paid = PayoutsBefore(ref, c);
        const int32_t coins = paid > 0 ? ref.coinsAfter[paid - 1] : p.baseCoins;
        bool offlinePaid = paid > 0 && ref.offlinePaid[paid - 1];
        int64_t from = paid > 0 ? ref.paidAt[paid - 1] : p.lastLogin;
        if (!offlinePaid && quitPays > 0 && after.coins == coins + quitPays) {
          offlinePaid = true;  // killed in the quit, after its payment
          from = ref.endAt;
        } else if (after.coins < coins) {
          return kLost;
        } else if (after.coins > coins) {
          return kTwice;
        }
        // Still owed: the time away before the session, plus the time since the last payment on
        // disk; never the time played before it. Paid: only the time since. A second either way
        // for the clock's whole seconds.
        const int64_t owed = offlinePaid || paid == 0 ? 0 : kAway;
        if (after.offlineSeconds > owed + p.restartAt - from + 1) return kTwice;
        const int64_t least = (offlinePaid ? 0 : kAway) + p.restartAt - ref.endAt - 1;
        if (after.offlineSeconds < least) return kLost;
        return kOnce;
      });
    const std::vector<int32_t> verdicts = RunAll(jobs, 6);
    int twice = 0, lost = 0, broken = 0;
    std::string list;
    for (size_t i = 0; i < cases.size(); ++i) {
      const std::string where = (cases[i].kill == Kill::AtWrite ? "write " : "frame ") +
                                std::to_string(cases[i].at);
      if (verdicts[i] == kTwice) ++twice, list += "  " + where + ": paid twice\n";
      if (verdicts[i] == kLost) ++lost, list += "  " + where + ": lost\n";
      if (verdicts[i] == kBroken) ++broken, list += "  " + where + ": no save after the restart\n";
    }
    std::cout << sc.name << ": " << cases.size() << " kills over " << ref.payouts
              << " payments, " << twice << " paid twice, " << lost << " lost\n";
    EXPECT_GE(cases.size(), 30u);
    EXPECT_EQ(twice, 0) << list;
    EXPECT_EQ(lost, 0) << list;
    EXPECT_EQ(broken, 0) << list;
    fs::remove_all(seed);
  }
}

}  // namespace
}  // namespace vz
