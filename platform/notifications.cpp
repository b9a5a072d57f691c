// Local notifications: a systemd user timer per reminder on the desktop, a list in the fake.
#include "platform/notifications.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>

#include "engine/log.h"
#include "platform/clock.h"
#include "platform/internal.h"

namespace vz {
namespace {

constexpr auto kProgramTimeout = std::chrono::seconds(5);

struct Scheduled {
  LocalNotification notification;
  std::string channel;
  std::string unit;  // desktop: systemd unit name without suffix
  bool cancelled = false;
};

struct NotificationState {
  int nextId = 1;
  std::map<int, Scheduled> byId;
  std::set<std::string> channels;
  std::optional<bool> available;  // desktop: checked once
  bool reportedUnavailable = false;
};
NotificationState& state() {
  static NotificationState s;
  return s;
}

bool IsFolder(const char* p) {
  struct stat st;
  return p && *p && ::stat(p, &st) == 0 && S_ISDIR(st.st_mode);
}

// A user session with a systemd manager and a session bus for notify-send.
bool DesktopAvailable() {
  auto& s = state();
  if (!s.available) {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    bool session =
        IsFolder(runtimeDir) &&
        ((bus && *bus) || ::access((std::string(runtimeDir) + "/bus").c_str(), F_OK) == 0);
    s.available = session && platform_detail::FindInPath("systemd-run") &&
                  platform_detail::FindInPath("notify-send") &&
                  platform_detail::FindInPath("systemctl");
  }
  if (!*s.available && !s.reportedUnavailable) {
    s.reportedUnavailable = true;
    Debug::Log(
        "Notifications: unavailable (needs a systemd user session, systemd-run and notify-send)");
  }
  return *s.available;
}

std::string UnitPrefix() {
  return "veravoz-reminder-" + std::to_string(::getpid()) + "-";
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

}  // namespace

namespace platform_detail {
void ResetNotifications() {
  state() = NotificationState{};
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
  int id = s.nextId++;
  Scheduled entry{n, std::string(channelId), "", false};
  if (!fake) {
    entry.unit = UnitPrefix() + std::to_string(id);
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
  for (auto& [id, n] : s.byId)
    if (n.notification.fireTime <= now) n.cancelled = true;
}

void CancelAll() {
  auto& s = state();
  bool fake = platform_detail::FakeMode();
  if (!fake && !DesktopAvailable()) return;
  for (auto& [id, n] : s.byId) n.cancelled = true;
  if (!fake) Run({"systemctl", "--user", "--quiet", "stop", "veravoz-reminder-*.timer"});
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
