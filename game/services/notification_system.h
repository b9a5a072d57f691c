// `NotificationSystem`: the reminder to come back. At every start and every return from the
// background it clears what is on display and schedules one reminder two hours later, in the
// language of that moment, replacing the one still pending. Lives beside the offline time
// measurement in the set kept across scenes (scenes/idle_income).
#pragma once

#include <chrono>

#include "engine/object.h"
#include "platform/notifications.h"

namespace vz {

inline constexpr std::chrono::hours kReminderDelay{2};

// The channel every reminder goes on.
NotificationChannel ReminderChannel();
// The reminder as it would be scheduled now (title and text looked up in the current language).
LocalNotification BuildReminder();

class NotificationSystem : public Component {
 public:
  VZ_COMPONENT(NotificationSystem)

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  void GeneraNotifica();

  bool isReturned() const { return isReturned_; }

 private:
  bool isReturned_ = false;
};

}  // namespace vz
