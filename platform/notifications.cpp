// Local notifications: a systemd user timer per reminder on the desktop, a list in the fake.
// Both remember what is pending in "notifications.json" in the data folder, so a reminder
// scheduled before a restart is still known after it: asked about, and withdrawn when the
// next start replaces it.
#include "platform/notifications.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/log.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/json.h"
#include "platform/platform.h"

namespace vz {
namespace {
// Far above what a device schedules; a stored id at or past it is a damaged file.
constexpr int kMaxReminderId = 1'000'000'000;

constexpr auto kProgramTimeout = std::chrono::seconds(5);
constexpr std::string_view kStateFile = "notifications.json";
constexpr Json::Limits kStateLimits{"notifications file", 1u << 20};

struct Scheduled {
  LocalNotification notification;
  std::string channel;
  std::string unit;  // desktop: systemd unit name without suffix
  bool cancelled = false;
};

// What is kept on disk of one pending reminder.
struct StoredReminder {
  int32_t id = 0;
  std::string title, text, channel, unit;
  int64_t fireTime = 0;  // seconds since the epoch
  template <class V>
  void Describe(V& v) {
    v("id", id);
    v("title", title);
    v("text", text);
    v("channel", channel);
    v("unit", unit);
    v("fireTime", fireTime);
  }
};
struct StoredState {
  int32_t nextId = 1;
  std::vector<StoredReminder> reminders;
  template <class V>
  void Describe(V& v) {
    v("nextId", nextId);
    v("reminders", reminders);
  }
};

struct NotificationState {
  int nextId = 1;
  std::map<int, Scheduled> byId;
  std::set<std::string> channels;
  std::optional<bool> available;  // desktop: checked once
  bool reportedUnavailable = false;
  std::string statePath;  // "" when there is no data folder
};
NotificationState& state() {
  static NotificationState s;
  return s;
}

bool IsFolder(const std::string& p) {
  struct stat st;
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool Exists(const std::string& p) {
  return ::access(p.c_str(), F_OK) == 0;
}

// A user session whose systemd manager runs (its private socket is there: a container or a CI
// runner may have the programs and a runtime folder but no manager) and a session bus for
// notify-send.
bool DesktopAvailable() {
  auto& s = state();
  if (!s.available) {
    const char* dirValue = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeDir = dirValue ? dirValue : "";
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const bool session = IsFolder(runtimeDir) && ((bus && *bus) || Exists(runtimeDir + "/bus"));
    s.available = session && Exists(runtimeDir + "/systemd/private") &&
                  platform_detail::FindInPath("systemd-run") &&
                  platform_detail::FindInPath("notify-send") &&
                  platform_detail::FindInPath("systemctl");
  }
  if (!*s.available && !s.reportedUnavailable) {
    s.reportedUnavailable = true;
#ifdef __EMSCRIPTEN__
    // No web form without a push server: the page cannot wake itself up later.
    Debug::Log("Notifications: reminders have no web form without a push server; they are skipped");
#else
    Debug::Log(
        "Notifications: unavailable (needs a running systemd user instance, systemd-run and "
        "notify-send); reminders are skipped");
#endif
  }
  return *s.available;
}

// Every unit of this installation starts with this: the data folder's hash in hex, so two
// installations (or a test beside the player's game) never withdraw each other's reminders,
// and nothing from outside goes into a unit name unescaped.
std::string UnitPrefix() {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : Files::PersistentDataPath()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static const char* kHex = "0123456789abcdef";
  std::string hex(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) hex[static_cast<size_t>(i)] = kHex[h & 15];
  return "veravoz-reminder-" + hex + "-";
}

bool Run(const std::vector<std::string>& argv) {
  std::string error;
  auto rc = platform_detail::RunProgram(argv, kProgramTimeout, &error);
  if (!rc) {
    Debug::LogError("Notifications: " + error);
    return false;
  }
  return *rc == 0;
}

int64_t ToSeconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

void WriteState() {
  auto& s = state();
  if (s.statePath.empty()) return;
  StoredState out;
  out.nextId = s.nextId;
  for (const auto& [id, n] : s.byId)
    if (!n.cancelled)
      out.reminders.push_back({id, n.notification.title, n.notification.text, n.channel, n.unit,
                               ToSeconds(n.notification.fireTime)});
  std::string error;
  if (!Files::AtomicWrite(s.statePath, Json::Serialize(out), &error))
    Debug::LogWarning("Notifications: pending reminders not remembered: " + error);
}

void LoadState() {
  auto& s = state();
  if (s.statePath.empty() || !Files::Exists(s.statePath)) return;
  std::string error;
  StoredState in;
  auto text = Files::ReadText(s.statePath, &error, kStateLimits.maxBytes);
  if (!text || !Json::ParseOverwrite(*text, in, &error, kStateLimits)) {
    Debug::LogWarning("Notifications: " + std::string(kStateFile) + " not read (" + error +
                      "); no reminder is known from before");
    return;
  }
  const std::string prefix = UnitPrefix();
  int maxId = 0;
  for (const StoredReminder& r : in.reminders) {
    // Only ids and units this installation can have made: a hand-edited file cannot make the
    // game stop someone else's units.
    if (r.id <= 0 || r.id >= kMaxReminderId || (!r.unit.empty() && r.unit.rfind(prefix, 0) != 0))
      continue;
    if (r.fireTime < -8'000'000'000 || r.fireTime > 8'000'000'000) continue;
    Scheduled entry{{r.title, r.text, Clock::time_point(std::chrono::seconds(r.fireTime))},
                    r.channel,
                    r.unit,
                    false};
    s.byId[r.id] = std::move(entry);
    maxId = std::max(maxId, r.id);
  }
  // Ids stay far below the int range, so the next one is always id + 1 without overflow.
  s.nextId = std::max({1, in.nextId < kMaxReminderId ? in.nextId : 1, maxId + 1});
}

}  // namespace

namespace platform_detail {
void ResetNotifications() {
  state() = NotificationState{};
}
void LoadNotifications() {
  ResetNotifications();
  if (!Platform::Installed()) return;
  const std::string folder = Files::PersistentDataPath();
  if (folder.empty()) return;
  state().statePath = Files::Combine(folder, kStateFile);
  LoadState();
}
size_t NotificationRecordCount() {
  return state().byId.size();
}
std::vector<Fakes::PendingNotification> FakePendingNotifications() {
  std::vector<Fakes::PendingNotification> out;
  auto now = Clock::Now();
  for (const auto& [id, n] : state().byId)
    if (!n.cancelled && n.notification.fireTime > now)
      out.push_back(
          {id, n.notification.title, n.notification.text, n.channel, n.notification.fireTime});
  return out;
}
}  // namespace platform_detail

namespace Fakes {
std::vector<PendingNotification> PendingNotifications() {
  return platform_detail::FakePendingNotifications();
}
}  // namespace Fakes

namespace Notifications {

void RegisterChannel(const NotificationChannel& channel) {
  if (!platform_detail::FakeMode() && !DesktopAvailable()) return;
  state().channels.insert(channel.id);
}

int Schedule(const LocalNotification& n, std::string_view channelId) {
  auto& s = state();
  bool fake = platform_detail::FakeMode();
  if (!fake && !DesktopAvailable()) return 0;
  if (!s.channels.count(std::string(channelId)))
    Debug::LogWarning("Notifications: channel '" + std::string(channelId) + "' was not registered");
  int id = s.nextId;
  s.nextId = id < kMaxReminderId ? id + 1 : 1;
  Scheduled entry{n, std::string(channelId), "", false};
  if (!fake) {
    // The time of scheduling keeps the name new even if the remembered ids were lost.
    entry.unit = UnitPrefix() + std::to_string(ToSeconds(Clock::Now())) + "-" + std::to_string(id);
    // An argument vector all the way: systemd-run starts notify-send without a shell, and
    // "--" keeps a title starting with '-' from being read as an option.
    std::vector<std::string> argv = {"systemd-run",
                                     "--user",
                                     "--quiet",
                                     "--collect",
                                     "--unit=" + entry.unit,
                                     "--on-calendar=" + Clock::FormatLocal(n.fireTime),
                                     "--timer-property=AccuracySec=1s",
                                     "--",
                                     "notify-send",
                                     "--app-name=Veravoz IDLE",
                                     "--",
                                     n.title,
                                     n.text};
    if (!Run(argv)) {
      Debug::LogError("Notifications: could not schedule the reminder");
      return 0;
    }
  }
  s.byId.emplace(id, std::move(entry));
  WriteState();
  return id;
}

NotificationStatus Status(int id) {
  auto& s = state();
  bool fake = platform_detail::FakeMode();
  if (!fake && !DesktopAvailable()) return NotificationStatus::Unavailable;
  auto it = s.byId.find(id);
  if (it == s.byId.end() || it->second.cancelled) return NotificationStatus::Unknown;
  bool due = it->second.notification.fireTime <= Clock::Now();
  if (fake) return due ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
  if (Run({"systemctl", "--user", "--quiet", "is-active", it->second.unit + ".timer"}))
    return NotificationStatus::Scheduled;
  return due ? NotificationStatus::Delivered : NotificationStatus::Unknown;
}

// Desktop notifications on display cannot be withdrawn without their server-side ids,
// which notify-send keeps to itself: on the desktop this does nothing.
void CancelAllDisplayed() {
  auto& s = state();
  if (!platform_detail::FakeMode()) return;
  auto now = Clock::Now();
  // Withdrawn entries are dropped, not kept: every return to the game comes through here.
  const size_t before = s.byId.size();
  std::erase_if(s.byId, [&](const auto& e) {
    return e.second.cancelled || e.second.notification.fireTime <= now;
  });
  if (s.byId.size() != before) WriteState();
}

void CancelAll() {
  auto& s = state();
  bool fake = platform_detail::FakeMode();
  if (!fake && !DesktopAvailable()) return;
  bool any = false;
  for (const auto& [id, n] : s.byId) any = any || !n.cancelled;
  s.byId.clear();
  // Every timer of this installation, also those of a game run whose file was lost.
  if (!fake) Run({"systemctl", "--user", "--quiet", "stop", UnitPrefix() + "*.timer"});
  if (any) WriteState();
}

const char* StatusName(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unavailable:
      return "unavailable";
    case NotificationStatus::Unknown:
      return "unknown";
    case NotificationStatus::Scheduled:
      return "scheduled";
    case NotificationStatus::Delivered:
      return "delivered";
  }
  return "unknown";
}

}  // namespace Notifications
}  // namespace vz
