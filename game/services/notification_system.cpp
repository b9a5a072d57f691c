// The reminder notification, rescheduled at every start and return.
#include "game/services/notification_system.h"

#include "engine/log.h"
#include "platform/clock.h"
#include "platform/localization.h"

namespace vz {

NotificationChannel ReminderChannel() {
  return {"channel_id", "Notification Channel", "Reminder notifications",
          NotificationImportance::Default};
}

LocalNotification BuildReminder() {
  return {Localization::Get("breveOffline_title"), Localization::Get("breveOffline_body"),
          Clock::Now() + kReminderDelay};
}

void NotificationSystem::Start() {
  isReturned_ = false;
  GeneraNotifica();
}

void NotificationSystem::OnApplicationPause(bool paused) {
  if (paused) isReturned_ = true;
}

// A focus gain without a pause before it (a system dialog) leaves the reminder alone.
void NotificationSystem::OnApplicationFocus(bool focused) {
  if (!focused || !isReturned_) return;
  GeneraNotifica();
  isReturned_ = false;
}

void NotificationSystem::GeneraNotifica() {
  Notifications::CancelAllDisplayed();
  const NotificationChannel channel = ReminderChannel();
  Notifications::RegisterChannel(channel);
  const LocalNotification reminder = BuildReminder();
  const int id = Notifications::Schedule(reminder, channel.id);
  if (id == 0) return;  // no notification service here: nothing pending, nothing to replace
  if (Notifications::Status(id) == NotificationStatus::Scheduled) {
    // Withdraws every reminder scheduled before, and this one, then puts this one back alone.
    Notifications::CancelAll();
    Notifications::Schedule(reminder, channel.id);
  }
}

}  // namespace vz
