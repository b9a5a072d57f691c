// Local notifications. Desktop backend: a transient systemd user timer running
// notify-send at the fire time (systemd-run --user --on-calendar=...), started with an
// argument vector, no shell. Without a user session offering both, every call reports
// Unavailable and one line is logged. Under the driver the fake records them.
#pragma once

#include <chrono>
#include <string>

namespace vz {

enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point fireTime;
};

namespace Notifications {
void RegisterChannel(const NotificationChannel&);  // the channel notifications are scheduled on
int Schedule(const LocalNotification&,
             std::string_view channelId);    // id > 0, or 0 when it could not be scheduled
NotificationStatus Status(int id);           // what became of a scheduled notification
void CancelAllDisplayed();                   // clears the notifications on display
void CancelAll();                            // scheduled and displayed
const char* StatusName(NotificationStatus);  // "unavailable", "unknown", "scheduled", "delivered"
}  // namespace Notifications

}  // namespace vz
