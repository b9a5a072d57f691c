// The wardrobe's "Saved": shown only for a save the storage holds.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"

namespace vz {

// "Saved" over the save control for a moment after a save that reached the file: the file is
// read back and must hold the record as it stands, so a failed write is never called saved;
// where the storage confirms later (the browser's IndexedDB), it shows once the storage has it.
// Project addition: The wardrobe's "Saved", shown only for a save the storage holds.
class SavedNotice : public Component {
 public:
  VZ_COMPONENT(SavedNotice)
  Ref<JSON_LoadSaveSystem> saveSystem;
  Ref<GameObject> notice;
  static constexpr float kShownSeconds = 1.6f;

  void Saved() {
    JSON_LoadSaveSystem* service = saveSystem.Get();
    if (!service || !notice) return;
    PlayerDataClass onDisk;
    std::string error;
    const bool stored = SaveFile::Read(service->path, service->key, onDisk, &error) &&
                        service->playerData && onDisk == *service->playerData;
    waiting_ = false;
    if (!stored) {
      notice->SetActive(false);
      return;
    }
    waitFor_ = SaveHealth::writes();
    if (SaveHealth::confirmedWrites() >= waitFor_)
      Show();
    else
      waiting_ = true;
  }

  void Update() override {
    if (waiting_ && SaveHealth::confirmedWrites() >= waitFor_) {
      waiting_ = false;
      Show();
    }
    if (left_ <= 0) return;
    left_ -= Time::deltaTime();
    if (left_ <= 0 && notice) notice->SetActive(false);
  }

 private:
  void Show() {
    if (GameObject* n = notice.Get()) n->SetActive(true);
    left_ = kShownSeconds;
  }
  float left_ = 0;
  bool waiting_ = false;
  uint64_t waitFor_ = 0;
};

}  // namespace vz
