// The small components that call `SaveToJson` at the application's pause, focus loss and quit,
// and from the creation and wardrobe buttons. Each holds its scene's save service. They save
// the record as the scene's mirror holds it at the call (the service asks the mirror first).
#pragma once

#include "engine/object.h"
#include "engine/ref.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"

namespace vz {

// Saves when the application is paused (not when it resumes) and at quit.
class SaveData_OnExit : public Component {
 public:
  VZ_COMPONENT(SaveData_OnExit)
  Ref<JSON_LoadSaveSystem> saveSystem;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

// Saves when focus is lost (not when it returns), when paused, and at quit.
class OnPause_saveWardrobe : public Component {
 public:
  VZ_COMPONENT(OnPause_saveWardrobe)
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

// Player creation's nickname button.
class Player_SaveNickname : public Component {
 public:
  VZ_COMPONENT(Player_SaveNickname)
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  Ref<TempVar_FromJsonClass> tempVar;
  void SaveNickname();
};

// A wardrobe button.
class Player_Save_Wardrobe : public Component {
 public:
  VZ_COMPONENT(Player_Save_Wardrobe)
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  void Save();
};

// The wardrobe's leave button: saves, then loads "0_A_Loading_Screen".
class LoadingScreen_wardrobeSave : public Component {
 public:
  VZ_COMPONENT(LoadingScreen_wardrobeSave)
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  void EsciDalWardrobe();
};

}  // namespace vz
