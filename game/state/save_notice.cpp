// The save-failure notice: shown when the save service's health changes.
#include "game/state/save_notice.h"

#include <cerrno>
#include <cstring>

#include "engine/time.h"
#include "game/state/save_system.h"
#include "platform/localization.h"

namespace vz {

// Watches the save service's change counter and shows a timed banner saying that saving fails, and
// why, or that it works again. ReasonKey finds the cause by searching the error for the system's
// own strerror wording, so a reason without that text gets the general phrase.
const char* SaveFailureNotice::ReasonKey(const std::string& error) {
  auto says = [&](int err) { return error.find(std::strerror(err)) != std::string::npos; };
  if (says(ENOSPC) || says(EDQUOT)) return "SalvataggioDiscoPieno";
  if (says(EROFS)) return "SalvataggioSolaLettura";
  if (says(EACCES) || says(EPERM)) return "SalvataggioPermesso";
  return "SalvataggioErrore";
}

void SaveFailureNotice::Start() {
  // Noted before showing, so Update doesn't announce the same change again.
  seen_ = SaveHealth::changes();
  // A scene that starts while saving fails says so too: the player may have missed the last one.
  if (SaveHealth::failing())
    Show();
  else if (GameObject* b = banner.Get())
    b->SetActive(false);
}

void SaveFailureNotice::Update() {
  const uint64_t changes = SaveHealth::changes();
  // Several changes between two frames give one notice, for the latest state.
  if (changes != seen_) {
    seen_ = changes;
    Show();
  }
  if (left_ <= 0) return;
  left_ -= Time::unscaledDeltaTime();
  if (left_ <= 0)
    if (GameObject* b = banner.Get()) b->SetActive(false);
}

void SaveFailureNotice::Show() {
  const bool failing = SaveHealth::failing();
  if (Text* t = text.Get())
    t->text = failing ? Localization::Get("SalvataggioNonRiuscito") + " " +
                            Localization::Get(ReasonKey(SaveHealth::reason())) + " " +
                            Localization::Get("SalvataggioRiprovo")
                      : Localization::Get("SalvataggioRipreso");
  // Replaces any time left: by default, a recovery 3 seconds into a failure notice turns the
  // remaining 5 into 4.
  left_ = failing ? failureSeconds : recoverySeconds;
  if (GameObject* b = banner.Get()) b->SetActive(true);
}

}  // namespace vz
