// The simulated player: reads the screen, decides with its planner, and acts through the
// script driver (the same taps, types and waits a script makes). Every frame it runs is a frame
// of play; between sessions the game is quit and the fake wall clock jumps to the next one.
#include "sim/simulator.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "driver/commands.h"
#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"
#include "game/economy/upgrade_prices.h"
#include "game/income/offline_earnings.h"
#include "game/state/payments.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/fakes.h"
#include "platform/platform.h"
#include "platform/prefs.h"

namespace vz::sim {

namespace {

constexpr double kFramesPerSecond = 60;  // the driver's frames
constexpr double kDay = 86400;
// The install happens on the first day at 08:00; the day's sessions share 08:00 to 23:00.
constexpr const char* kInstallMorning = "2027-01-04T08:00:00";
constexpr double kWakingSeconds = 15 * 3600.0;
constexpr double kSampleSeconds = 60;         // one series sample a minute of play
constexpr double kIncomeWindowSeconds = 600;  // income per hour over the last ten minutes
constexpr const char* kNickname = "Vlipper";
constexpr double kStuckSeconds = 20 * 60;
constexpr float kShortestDrag = 120;  // screen pixels

std::string Seconds(double s) {
  std::ostringstream o;
  o << s;
  return o.str();
}

class Player {
 public:
  Player(const SimOptions& o, const GameData& data, RunResult& result)
      : o_(o), planner_(data, o.policy, o.ads), result_(result) {}

  bool Play(const std::function<void()>& registerScenes, const std::string& firstScene,
            std::string* error);

 private:
  // ---- frames and what they show
  void OnFrame();
  void Observe();
  TempVar_FromJsonClass* Mirror();
  PlayerView View();
  void Sample();
  void DrawProgress(double play);
  RoomStats& Room() { return result_.rooms[static_cast<size_t>(room_)]; }
  // A purchase (or the run's end) closes the current room's stretch of play without one.
  void EndStretch();
  double Calendar() const;
  int CalendarDay() const;  // from 1, the install's day
  // Seconds of play so far: the frames run, and the advertisements watched between them.
  double Played() const { return static_cast<double>(frames_) / kFramesPerSecond + extraPlay_; }
  // What the run still plays: in the top room, what an upgrade has left to repay itself in.
  double PlayLeft() const { return std::max(0.0, o_.days * o_.hoursPerDay * 3600.0 - Played()); }

  // ---- acting through the driver
  bool Do(const std::string& lines);
  bool Fail(const std::string& message);
  bool Wait(double seconds) { return Do("wait " + Seconds(seconds)); }
  bool Tap(const std::string& path) { return Do("tap " + path); }
  GameObject* Find(const std::string& path);
  bool Shown(const std::string& path);
  std::string OnScreen();
  bool Usable(const std::string& path);
  bool Reveal(const std::string& path);

  // ---- one decision each: false only when the run must stop
  bool PlaySession(double budget);
  bool Step(bool leaving);
  bool CreationStep();
  bool OfflineStep();
  bool ResultStep();
  bool RoomStep(bool leaving);
  bool Buy(const Planner::Choice&);
  bool Record(bool leaving);

  const SimOptions& o_;
  Planner planner_;
  RunResult& result_;
  std::unique_ptr<driver::ScriptSession> session_;
  std::string failure_;
  std::ostringstream prints_;

  // Frames and clock.
  int64_t frames_ = 0;
  double extraPlay_ = 0;  // advertisement time: the game is paused, the player watches
  std::chrono::system_clock::time_point installMidnight_, installed_;
  double nextSample_ = 0;
  std::vector<std::pair<double, int64_t>> earnedTrail_;  // (play, total earned) a minute

  // What the game showed last frame.
  uint64_t loads_ = ~uint64_t{0};
  int64_t searchAt_ = 0;
  Ref<TempVar_FromJsonClass> mirror_;
  int64_t lastCoins_ = 0;
  int32_t lastVlips_ = 0;
  int lastAds_ = 0;
  bool haveLast_ = false;
  bool sawMirror_ = false;
  int room_ = 1;
  int64_t earnedTotal_ = 0;
  PlayerView lastView_;
  // Weak: a piece of equipment or a chat line may go while the scene stays.
  std::unordered_map<std::string, Ref<GameObject>> found_;
  std::unordered_multimap<std::string, Ref<GameObject>> byName_;

  // Where the player is.
  int day_ = 0;
  double sessionLeft_ = 0;
  double lastActivity_ = 0;  // play time of the last vlip collected or level bought
  double lastPurchase_ = 0;  // play time of the last purchase, or of the run's start
  int recording_ = -1;       // the category of the vlip in progress
  int adWaits_ = 0;
  int missedEntries_ = 0;  // entry taps in a row that started no recording          // quarter
                           // seconds given to a doubling advertisement still loading
  bool typedNickname_ = false;
  bool stop_ = false;  // the room the run waits for was reached
  std::chrono::steady_clock::time_point lastProgress_{};
};

double Player::Calendar() const {
  return std::chrono::duration<double>(Fakes::ClockNow() - installed_).count();
}

bool Player::Do(const std::string& lines) {
  driver::CommandResult r = session_->Run(lines);
  return r.ok() || Fail(r.message);
}

bool Player::Fail(const std::string& message) {
  if (!failure_.empty()) return false;  // the first reason is the one that counts
  std::ostringstream where;
  where << "the run stopped after " << static_cast<int64_t>(Played()) << " s of play in room "
        << room_ << " (scene " << SceneManager::GetActiveSceneName() << "): " << message;
  failure_ = where.str();
  return false;
}

// Screens are looked up by name many times a second: the scene's objects are indexed by name
// once per scene (inactive ones too), and a path "A/B" is B under a parent named A.
GameObject* Player::Find(const std::string& path) {
  Mirror();  // drops the index when the scene changed
  if (byName_.empty()) {
    auto add = [this](GameObject* root) {
      std::vector<Transform*> stack{&root->transform()};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        byName_.emplace(t->gameObject().name(), Ref<GameObject>(&t->gameObject()));
        for (size_t i = 0; i < t->childCount(); ++i) stack.push_back(&t->GetChild(i));
      }
    };
    for (GameObject* root : SceneManager::PersistentObjects()) add(root);
    for (GameObject* root : SceneManager::RootObjects()) add(root);
  }
  if (auto it = found_.find(path); it != found_.end()) {
    if (it->second) return it->second.Get();
    found_.erase(it);  // it went: look again
  }
  std::vector<std::string_view> names;
  for (size_t from = 0;;) {
    const size_t slash = path.find('/', from);
    names.emplace_back(path.data() + from,
                       (slash == std::string::npos ? path.size() : slash) - from);
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  GameObject* match = nullptr;
  int matches = 0;
  auto [first, last] = byName_.equal_range(std::string(names.back()));
  for (auto it = first; it != last; ++it) {
    if (!it->second) continue;
    Transform* t = &it->second->transform();
    bool ok = true;
    for (size_t k = names.size() - 1; k-- > 0 && ok;) {
      t = t->parent();
      ok = t && t->gameObject().name() == names[k];
    }
    if (ok) match = it->second.Get(), ++matches;
  }
  if (matches > 1) match = nullptr;  // ambiguous: the driver's own lookup will say so on a tap
  if (match) found_.emplace(path, Ref<GameObject>(match));  // a miss may resolve later
  return match;
}

// The panels the plan knows that are up, for a message.
std::string Player::OnScreen() {
  std::string out;
  for (const char* panel :
       {"ReviewMainPanel", "OfflineRewardsPanel", "RewardVlipPanel", "MoneteInsufficientiPanel",
        "UpgradeTabPanel", "RoomUnlockPanel", "CategoryListPanel", "NewVlipPanel", "SettingsPanel"})
    if (Shown(panel)) out += std::string(out.empty() ? "" : ", ") + panel;
  out += std::string(out.empty() ? "" : ", ") + "RecordButton " +
         (Usable("RecordButton") ? "usable" : "not usable");
  return out;
}

bool Player::Shown(const std::string& path) {
  GameObject* go = Find(path);
  return go && go->activeInHierarchy();
}

bool Player::Usable(const std::string& path) {
  GameObject* go = Find(path);
  if (!go || !go->activeInHierarchy()) return false;
  const Button* b = go->GetComponent<Button>();
  return b && driver::Interactable(*b);
}

// An entry of a scrolling list that lies outside its view is dragged into it first, as a
// player does: a finger on the list, moved by the distance, released without a tap.
bool Player::Reveal(const std::string& path) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    GameObject* go = Find(path);
    if (!go || !go->activeInHierarchy()) return true;  // the tap says what is wrong
    const RectTransform* rt = go->GetComponent<RectTransform>();
    const ScrollRect* scroll = go->GetComponentInParent<ScrollRect>();
    if (!rt || !scroll) return true;
    const GameObject* view = scroll->viewport ? scroll->viewport.Get() : &scroll->gameObject();
    const RectTransform* vrt = view->GetComponent<RectTransform>();
    if (!vrt) return true;
    const Rect e = UI::ScreenRect(*rt), v = UI::ScreenRect(*vrt);
    float dy = 0;  // screen y runs down: a finger moved up brings what lies below into view
    if (e.y + e.h > v.y + v.h) dy = (v.y + v.h) - (e.y + e.h);
    if (e.y < v.y) dy = v.y - e.y;
    if (std::fabs(dy) < 1) return true;
    // The finger travels a little more: the first pixels only tell a drag from a tap. And a
    // player's drag is a long one: the room's equipment under the list takes a short one for a
    // tap on itself.
    dy = std::copysign(std::max(std::fabs(dy) + kTapSlopPixels + 2, kShortestDrag), dy);
    const Vector2 from = v.center();
    std::ostringstream drag;
    drag << "drag " << from.x << " " << from.y << " " << from.x << " " << from.y + dy << " 20";
    if (!Do(drag.str())) return false;
  }
  return true;
}

// ---- frames ----------------------------------------------------------------------------

TempVar_FromJsonClass* Player::Mirror() {
  if (SceneManager::LoadCount() != loads_) {
    loads_ = SceneManager::LoadCount();
    found_.clear();
    byName_.clear();
    mirror_ = nullptr;
    searchAt_ = 0;
  }
  if (mirror_ && mirror_->gameObject().activeInHierarchy()) return mirror_.Get();
  // The mirror went or was hidden: the next one starts a fresh baseline.
  mirror_ = nullptr;
  haveLast_ = false;
  // Loading screens have no active mirror: look again a quarter of a second later.
  if (frames_ < searchAt_) return nullptr;
  searchAt_ = frames_ + 15;
  TempVar_FromJsonClass* m = driver::CurrentMirror();
  if (!m || !m->gameObject().activeInHierarchy()) return nullptr;
  mirror_ = m;
  return m;
}

// What the game shows now (the last known figures while no mirror is up).
PlayerView Player::View() {
  Observe();
  return lastView_;
}

int Player::CalendarDay() const {
  const double since = std::chrono::duration<double>(Fakes::ClockNow() - installMidnight_).count();
  return 1 + static_cast<int>(since / kDay);
}

void Player::OnFrame() {
  ++frames_;
  Observe();
  const int shows = Fakes::AdShows();
  if (shows > lastAds_) {
    // The fake shows an advertisement within the frame; a player watches it for half a minute.
    const int n = shows - lastAds_;
    Room().ads += n;
    extraPlay_ += n * kAdSeconds;
    result_.adSeconds += n * kAdSeconds;
    Fakes::AdvanceClock(n * kAdSeconds);
    lastAds_ = shows;
  }
  const double play = Played();
  if (o_.progress && (frames_ & 4095) == 0) DrawProgress(play);
  if (play >= nextSample_ && sawMirror_) {
    Sample();
    nextSample_ = play + kSampleSeconds;
  }
}

void Player::EndStretch() {
  const double now = Played();
  RoomStats& r = Room();
  r.longestStretchSeconds = std::max(r.longestStretchSeconds, now - lastPurchase_);
  lastPurchase_ = now;
}

void Player::Observe() {
  TempVar_FromJsonClass* m = Mirror();
  if (!m) return;
  if (!haveLast_) {
    // A new scene's mirror starts from the save: nothing was earned or spent by the load, and
    // coins it does not have were lost on the way.
    if (!sawMirror_) result_.startCoins = m->coinsTemp, lastView_.coins = m->coinsTemp;
    sawMirror_ = true;
    if (m->coinsTemp < lastView_.coins) result_.coinsLost += lastView_.coins - m->coinsTemp;
    lastCoins_ = m->coinsTemp;
    lastVlips_ = m->uploadedVlipsTemp;
    haveLast_ = true;
  }
  const int64_t delta = static_cast<int64_t>(m->coinsTemp) - lastCoins_;
  if (delta > 0) Room().coinsEarned += delta, earnedTotal_ += delta;
  if (delta < 0) Room().coinsSpent += -delta;
  lastCoins_ = m->coinsTemp;
  if (m->uploadedVlipsTemp > lastVlips_) {
    Room().vlips += m->uploadedVlipsTemp - lastVlips_;
    lastActivity_ = Played();
  }
  lastVlips_ = m->uploadedVlipsTemp;
  if (m->roomLevelTemp > room_ && m->roomLevelTemp <= kRoomCount) {
    EndStretch();  // the move itself is the old room's last purchase
    room_ = m->roomLevelTemp;
    RoomStats& r = Room();
    r.reached = true;
    r.playSeconds = Played();
    r.calendarSeconds = Calendar();
    r.day = CalendarDay();
    if (o_.untilRoom > 0 && room_ >= o_.untilRoom) stop_ = true;
  }
  lastView_.room = std::max(1, m->roomLevelTemp);
  lastView_.coins = m->coinsTemp;
  for (int t = 0; t < kTrackCount; ++t)
    lastView_.levels[static_cast<size_t>(t)] = TrackLevel(*m, t);
}

// A bar on stderr, redrawn a few times a second: the part of the planned play done so far.
void Player::DrawProgress(double play) {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastProgress_ < std::chrono::milliseconds(200)) return;
  lastProgress_ = now;
  const double planned = o_.days * o_.hoursPerDay * 3600.0;
  const int done = std::clamp(static_cast<int>(play / planned * 30), 0, 30);
  std::cerr << "\r[" << std::string(static_cast<size_t>(done), '#')
            << std::string(static_cast<size_t>(30 - done), '.') << "] day " << day_ + 1 << "/"
            << o_.days << "  room " << room_ << "  coins " << lastView_.coins << "   "
            << std::flush;
}

void Player::Sample() {
  vz::sim::Sample s;
  s.playSeconds = Played();
  s.calendarSeconds = Calendar();
  s.coins = lastView_.coins;
  s.room = room_;
  s.levels = lastView_.levels;
  earnedTrail_.emplace_back(s.playSeconds, earnedTotal_);
  // The trail's entry about ten minutes back (or its first).
  size_t from = earnedTrail_.size() - 1;
  while (from > 0 && s.playSeconds - earnedTrail_[from - 1].first <= kIncomeWindowSeconds) --from;
  if (from == earnedTrail_.size() - 1 && from > 0) --from;
  const double span = s.playSeconds - earnedTrail_[from].first;
  if (span > 0)
    s.incomePerHour = static_cast<double>(earnedTotal_ - earnedTrail_[from].second) / span * 3600.0;
  result_.series.samples.push_back(s);
}

// ---- the sessions -------------------------------------------------------------------------

bool Player::Play(const std::function<void()>& registerScenes, const std::string& firstScene,
                  std::string* error) {
  driver::SessionHooks hooks;
  hooks.runFrame = [this](float dt) {
    Runtime::Current().Frame(dt);
    OnFrame();
    return true;
  };
  hooks.registerScenes = registerScenes;
  hooks.firstScene = firstScene;
  session_ = std::make_unique<driver::ScriptSession>("simulate", hooks, prints_, prints_);

  Fakes::SetClockLocal(kInstallMorning);
  installed_ = Fakes::ClockNow();
  installMidnight_ = installed_ - std::chrono::hours(8);
  result_.rooms[1].reached = true;
  result_.rooms[1].day = 1;
  result_.series.policy = PolicyName(o_.policy);
  result_.series.hoursPerDay = o_.hoursPerDay;
  result_.series.days = o_.days;
  for (int t = 0; t < kTrackCount; ++t)  // a fresh save: the lockable categories at 0
    lastView_.levels[static_cast<size_t>(t)] = catalog::LockableOfTrack(t) < 0 ? 1 : 0;

  const int sessions = o_.Sessions();
  const double budget = o_.hoursPerDay * 3600.0 / sessions;
  const double spacing = kWakingSeconds / sessions;
  auto startOf = [&](int day, int s) {
    // Sessions spread over the waking hours (seconds from the first day's midnight).
    return day * kDay + 8 * 3600.0 + (s + 0.5) * spacing - budget / 2;
  };
  auto sinceMidnight = [&] {
    return std::chrono::duration<double>(Fakes::ClockNow() - installMidnight_).count();
  };
  bool ok = true, running = false;
  for (int day = 0; day < o_.days && ok && !stop_; ++day) {
    day_ = day;
    for (int s = 0; s < sessions && ok && !stop_; ++s) {
      if (!running) {
        // Never before the last session ended.
        if (const double start = startOf(day, s); start > sinceMidnight())
          Fakes::AdvanceClock(start - sinceMidnight());
        if (day == 0 && s == 0) {
          installed_ = Fakes::ClockNow();  // the install: the first start
          result_.series.installSecondsIntoDay =
              std::chrono::duration<double>(installed_ - installMidnight_).count();
        }
        ok = Do("start");
        running = ok;
      }
      ok = ok && PlaySession(budget);
      if (!ok || stop_) break;
      if (o_.policy == Policy::Casual && s + 1 < sessions) {
        // Within the day the casual player only switches away: the game waits in the
        // background and pays the time away on the return. Overnight it is closed.
        const double gap = std::max(0.0, startOf(day, s + 1) - sinceMidnight());
        ok = Do("leave " + Seconds(gap));
      } else {
        View();  // the last frame's figures, before the objects go
        Do("quit");
        running = false;
      }
    }
  }
  if (running) {
    View();
    Do("quit");
  }
  if (o_.progress) {
    lastProgress_ = {};
    DrawProgress(o_.days * o_.hoursPerDay * 3600.0);
    std::cerr << "\n";
  }
  Sample();
  EndStretch();  // the play since the last purchase is a stretch too
  result_.playSeconds = Played();
  result_.calendarSeconds = Calendar();
  result_.days = CalendarDay();
  result_.end = lastView_;
  for (int room = 1; room <= kRoomCount; ++room)
    if (const RoomStats& r = result_.rooms[static_cast<size_t>(room)]; r.reached)
      result_.series.rooms.push_back({room, r.playSeconds, r.calendarSeconds});
  session_.reset();
  if (!ok && error) *error = failure_;
  return ok;
}

bool Player::PlaySession(double budget) {
  const double begin = Played();
  lastActivity_ = begin;
  while (!stop_) {
    if (o_.stopAfterPlaySeconds > 0 && Played() >= o_.stopAfterPlaySeconds) {
      stop_ = true;
      break;
    }
    const double left = budget - (Played() - begin);
    if (left <= 0) return true;
    // A player who neither finishes a vlip nor buys anything for so long is stuck on a screen
    // the plan does not know: say so rather than report a pace that was never played.
    if (Played() - lastActivity_ > kStuckSeconds)
      return Fail("nothing was recorded or bought for " +
                  std::to_string(static_cast<int>(kStuckSeconds / 60)) +
                  " minutes of play; on screen: " + OnScreen());
    sessionLeft_ = left;
    // The last minutes: no new purchases that could not be used; casual leaves a vlip running.
    if (!Step(left < 120)) return false;
  }
  return true;
}

bool Player::Step(bool leaving) {
  const std::string& scene = SceneManager::GetActiveSceneName();
  if (scene == "0_CreaGiocatore") return CreationStep();
  if (scene == "0A_Guardaroba") {
    if (Usable("Choices/ConfirmButton")) return Tap("Choices/ConfirmButton") && Wait(0.5);
    return Wait(0.25);
  }
  if (scene.rfind("Room", 0) != 0) return Wait(0.25);  // loading screens
  return RoomStep(leaving);
}

bool Player::CreationStep() {
  if (Usable("TermPanel/Box/AcceptButton")) return Tap("TermPanel/Box/AcceptButton");
  if (Usable("ComeGiocarePanel/Box/DoneButton")) return Tap("ComeGiocarePanel/Box/DoneButton");
  if (Usable("InstructionsPanel/Box/CloseButton")) return Tap("InstructionsPanel/Box/CloseButton");
  if (Usable("WelcomePanel/Box/ContinueButton")) return Tap("WelcomePanel/Box/ContinueButton");
  if (!typedNickname_ && Shown("NicknameInput") && Usable("Form/ConfirmButton")) {
    typedNickname_ = true;
    return Do(std::string("type NicknameInput \"") + kNickname + "\"\ntap Form/ConfirmButton");
  }
  return Wait(0.25);
}

bool Player::OfflineStep() {
  if (o_.ads && Usable("OfflineBox/RewardButton")) {
    // The doubling adds the coins on offer: watched only when they beat half a minute of play.
    GameObject* panel = Find("OfflineRewardsPanel");
    const Genera_GuadagniOffline* earnings =
        panel ? panel->GetComponent<Genera_GuadagniOffline>() : nullptr;
    if (planner_.WatchDoubling(View(), earnings ? earnings->coinsReward : 0))
      return Tap("OfflineBox/RewardButton") && Wait(0.2);
  }
  if (Usable("OfflineBox/FattoButton")) return Tap("OfflineBox/FattoButton") && Wait(0.5);
  if (Usable("OfflineBox/CloseButton")) return Tap("OfflineBox/CloseButton") && Wait(0.5);
  return Wait(0.25);
}

bool Player::ResultStep() {
  if (Usable("Box/FattoButton")) return Tap("Box/FattoButton") && Wait(0.3);
  const PlayerView v = View();
  const double coins = recording_ >= 0 ? planner_.VlipCoins(v, recording_) : 0;
  if (planner_.WatchDoubling(v, coins)) {
    if (Usable("Box/RewardAdButton")) return Tap("Box/RewardAdButton") && Do("frames 3");
    // Its advertisement may still be loading: a player gives it a moment.
    if (Shown("Box/RewardAdButton") && ++adWaits_ < 8) return Wait(0.25);
  }
  adWaits_ = 0;
  if (Usable("Box/CloseButton")) {
    recording_ = -1;
    return Tap("Box/CloseButton") && Wait(0.3);
  }
  return Wait(0.25);
}

bool Player::RoomStep(bool leaving) {
  if (Shown("ReviewMainPanel"))
    return Usable("ReviewNeverButton") ? Tap("ReviewNeverButton") : Wait(0.5);
  if (Shown("OfflineRewardsPanel")) return OfflineStep();
  if (Shown("RewardVlipPanel")) return ResultStep();
  if (Shown("MoneteInsufficientiPanel")) {
    // The plan never taps a price it cannot pay: this is the game and the plan disagreeing.
    return Fail("the game asked for more coins than the upgrade's price (" +
                std::to_string(View().coins) + " coins in hand)");
  }
  if (Shown("UpgradeTabPanel")) return Tap("UpgradeTabPanel/Card/CloseButton") && Wait(0.6);
  if (Shown("RoomUnlockPanel")) return Tap("RoomUnlockPanel/Card/CloseButton") && Wait(0.6);
  if (Shown("NewVlipPanel")) return Wait(0.25);
  if (Shown("CategoryListPanel")) return Record(leaving);  // a tap on its entry did not take
  if (!Usable("RecordButton")) return Wait(0.25);

  const PlayerView v = View();
  const double left = leaving ? 0 : PlayLeft();
  Planner::Choice c = planner_.Next(v, left);
  if (c.kind != Planner::Choice::Kind::None) return Buy(c);
  return Record(leaving);
}

bool Player::Buy(const Planner::Choice& first) {
  if (first.kind == Planner::Choice::Kind::Room) {
    const std::string button = "Room" + std::to_string(first.index) + "UnlockBTN";
    if (!Tap("RoomsButton") || !Wait(0.6)) return false;
    if (!Usable(button)) {
      return Fail("room " + std::to_string(first.index) + " costs " + std::to_string(first.price) +
                  ", the coins are there, but " + button + " cannot be tapped");
    }
    // The move saves after 0.2 s and loads the new room through its loading screen.
    return Tap(button) && Wait(1);
  }
  if (!Tap("UpgradeTabButton") || !Wait(0.6)) return false;
  Planner::Choice c = first;
  for (int guard = 0; c.kind == Planner::Choice::Kind::Track && guard < 200; ++guard) {
    const auto t = static_cast<size_t>(c.index);
    const PlayerView before = View();
    const bool unlock = IsLockable(c.index) && before.levels[t] == 0;
    const std::string button = std::string(catalog::kTracks[static_cast<size_t>(t)].upgradeRow) +
                               (unlock ? "SbloccaBTN" : "UpgradeGaObj");
    if (!Reveal(button) || !Tap(button)) return false;
    const PlayerView after = View();
    // A passive payout may land in the same frames as the purchase.
    const int64_t paid = before.coins - after.coins;
    // (a payout only adds, at most room x the smartphone's new level).
    const int64_t payout = int64_t{before.room} * (before.levels[0] + 1);
    if (after.levels[t] != before.levels[t] + 1 || paid > c.price || paid < c.price - payout) {
      std::ostringstream s;
      s << "bought " << catalog::kTracks[static_cast<size_t>(t)].upgradeRow << " "
        << before.levels[t] << " -> " << after.levels[t] << " for " << before.coins - after.coins
        << " coins; its price reads " << c.price;
      return Fail(s.str());
    }
    ++Room().upgrades;
    lastActivity_ = Played();
    EndStretch();
    c = planner_.Next(after, PlayLeft());
    if (c.kind == Planner::Choice::Kind::Room) break;
  }
  return Tap("UpgradeTabPanel/Card/CloseButton") && Wait(0.6);
}

bool Player::Record(bool leaving) {
  const PlayerView v = View();
  const bool away = leaving && o_.policy == Policy::Casual;
  const int category = planner_.BestCategory(v, away);
  if (category < 0) {
    return Fail("no category can be recorded in room " + std::to_string(v.room));
  }
  // The list slides up for 0.6 s; an entry tapped while it moves may not take.
  if (!Shown("CategoryListPanel") && (!Tap("RecordButton") || !Wait(0.7))) return false;
  const std::string entry(catalog::kCategories[static_cast<size_t>(category)].entryObject);
  if (!Reveal(entry) || !Tap(entry)) return false;
  // A recording shorter than the tap's frame is over at once: its result is up already.
  if (!Shown("NewVlipPanel") && !Shown("RewardVlipPanel")) {
    // The tap did not start a recording: the next step finds the list and taps again.
    if (++missedEntries_ > 20)
      return Fail("tapping " + entry + " starts no recording; on screen: " + OnScreen());
    return Wait(0.25);
  }
  missedEntries_ = 0;
  recording_ = category;
  if (result_.recordingsStarted[static_cast<size_t>(category)]++ == 0)
    result_.firstRecordingAt[static_cast<size_t>(category)] = Played();
  // The countdown runs its course; the player looks back when it should be over.
  const double seconds =
      planner_.VlipSeconds(v, category) - kVlipOverheadSeconds - kAdSeconds / kVlipsPerInterstitial;
  // The session may end first: the vlip then records on while the game is closed.
  return Wait(std::max(0.25, std::min(seconds, sessionLeft_)));
}

// The save in place as an import leaves it: marked imported, the player created.
bool StartFrom(const PlayerDataClass& record, std::string* error) {
  Payments::Ledger mark;
  mark.imported = true;
  if (!SaveFile::Write(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, error, nullptr,
                       mark))
    return false;
  PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
  if (!record.nickname.empty()) {
    PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
    PlayerPrefs::SetString(pref::PlayerNickname, record.nickname);
  }
  PlayerPrefs::Save();
  return true;
}

}  // namespace

bool Simulate(const SimOptions& o, const std::function<void()>& registerScenes,
              const std::string& firstScene, RunResult& result, std::string* error) {
  const auto wallStart = std::chrono::steady_clock::now();
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (firstScene.empty()) return fail("the game's scenes are not available");
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string dir = o.dataDir;
  bool temporary = false;
  if (dir.empty()) {
    // In memory where the system offers it: the game syncs every save to disk, and a run
    // makes thousands of them that nobody keeps.
    fs::path base = "/dev/shm";
    if (!fs::is_directory(base, ec) || access(base.c_str(), W_OK | X_OK) != 0)
      base = fs::temp_directory_path(ec);
    std::string pattern = (base / "veravoz-simulate-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fail("cannot make a temporary data folder: " + pattern);
    dir = pattern;
    temporary = true;
  } else if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
    // A simulation plays a fresh install: it must never touch a real player's save.
    return fail("--data-dir \"" + dir + "\" is not empty; the run needs a fresh install");
  } else if (!fs::create_directories(dir, ec) && ec) {
    return fail("--data-dir \"" + dir + "\": " + ec.message());
  }
  PlatformConfig config;
  config.fake = true;
  config.dataDir = dir;
  config.seed = o.seed;
  config.lang = "it";
  Platform::Install(config);

  bool ok = false;
  std::string why;
  GameData data;
  if (o.startFrom && !StartFrom(*o.startFrom, &why)) {
    why = "the starting save cannot be written: " + why;
  } else if (!data.Load(&why)) {
    why = "the economy cannot be read: " + why;
  } else {
    result = RunResult{};
    Player player(o, data, result);
    ok = player.Play(registerScenes, firstScene, &why);
    if (ok) {
      // The table reports what the game held; the save on disk must hold the same.
      PlayerDataClass saved;
      std::string readError;
      if (!SaveFile::Read(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, saved, &readError)) {
        ok = false;
        why = "the save cannot be read after the run: " + readError;
      } else if (saved.coins != result.end.coins || saved.roomLevel != result.end.room) {
        ok = false;
        why = "the save holds room " + std::to_string(saved.roomLevel) + " and " +
              std::to_string(saved.coins) + " coins, the game showed room " +
              std::to_string(result.end.room) + " and " + std::to_string(result.end.coins);
      }
    }
  }
  Platform::Shutdown();
  if (temporary) fs::remove_all(dir, ec);
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (!ok) return fail(why);
  return true;
}

}  // namespace vz::sim
