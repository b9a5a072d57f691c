// One-line components bound to buttons that open a scene by name.
#pragma once

#include "engine/object.h"
#include "engine/ref.h"

namespace vz {

class JSON_LoadSaveSystem;

class LoadingScreenOpener : public Component {
 public:
  VZ_COMPONENT(LoadingScreenOpener)
  void OpenLoadingScene();  // "1_Loading"
};

class Open_LoadingScreen_FIRST_PLAY : public Component {
 public:
  VZ_COMPONENT(Open_LoadingScreen_FIRST_PLAY)
  void AvviaCaricamento();  // "00_LoadingScreen_FirstPlay"
};

class ReloadGame : public Component {
 public:
  VZ_COMPONENT(ReloadGame)
  void Reload();  // "0_A_Loading_Screen"
};

// The room's wardrobe button. Saves first: a change made in this same frame is not in that
// save (it reaches the record only after the frame).
class OpenWardrobeFromRoom : public Component {
 public:
  VZ_COMPONENT(OpenWardrobeFromRoom)
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  void OpenWardrobe();  // SaveToJson, then "1_Room_Guardaroba"
};

}  // namespace vz
