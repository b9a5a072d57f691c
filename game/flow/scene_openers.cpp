// Button targets that open a scene by name (synchronous loads, applied at the end of the frame).
#include "game/flow/scene_openers.h"

#include "engine/scene.h"
#include "game/flow/scene_names.h"
#include "game/state/save_system.h"

namespace vz {

void LoadingScreenOpener::OpenLoadingScene() {
  SceneManager::LoadScene(scene_names::Loading);
}

void Open_LoadingScreen_FIRST_PLAY::AvviaCaricamento() {
  SceneManager::LoadScene(scene_names::LoadingScreenFirstPlay);
}

void ReloadGame::Reload() {
  SceneManager::LoadScene(scene_names::LoadingScreen);
}

void OpenWardrobeFromRoom::OpenWardrobe() {
  loadSaveSystem->SaveToJson();
  SceneManager::LoadScene(scene_names::RoomGuardaroba);
}

}  // namespace vz
