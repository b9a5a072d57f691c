// The small notice that tells the player progress is not being saved (a full or read-only disk)
// and why, once when saving starts to fail, and again when it works once more. Every save point
// keeps trying; this only watches what the save service reports.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace vz {

// Project addition: Tells the player progress is not being saved, and when it is again.
class SaveFailureNotice : public Component {
 public:
  VZ_COMPONENT(SaveFailureNotice)

  Ref<GameObject> banner;  // shown while the notice is up
  Ref<Text> text;
  float failureSeconds = 8;  // how long each notice stays
  float recoverySeconds = 4;

  void Start() override;
  void Update() override;

  // The phrase key for why a write failed, from the system's error text.
  static const char* ReasonKey(const std::string& error);

 private:
  void Show();
  uint64_t seen_ = 0;
  float left_ = 0;
};

}  // namespace vz
