// Registers every scene by name; the app and the driver call this once before booting.
#include "scenes/registry.h"

#include "engine/scene.h"
#include "game/catalog/catalog.h"
#include "game/flow/scene_names.h"
#include "scenes/boot_scene.h"
#include "scenes/flow_scenes.h"

namespace vz::scenes {

// Fills the scene manager's table with pairs of a scene name and the function that builds that
// scene, and gives the name to start from, which is the first one entered here.
void RegisterGameScenes() {
  SceneManager::RegisterScene(std::string(kBootSceneName), BuildBootScene);
  SceneManager::RegisterScene(std::string(scene_names::CreaGiocatore), BuildCreaGiocatore);
  SceneManager::RegisterScene(std::string(scene_names::LoadingScreenFirstPlay),
                              BuildLoadingScreenFirstPlay);
  SceneManager::RegisterScene(std::string(scene_names::Guardaroba), BuildGuardaroba);
  SceneManager::RegisterScene(std::string(scene_names::LoadingScreen), BuildLoadingScreen);
  SceneManager::RegisterScene(std::string(scene_names::Loading), BuildLoadingScene);
  SceneManager::RegisterScene(std::string(scene_names::RoomGuardaroba), BuildRoomGuardaroba);
  // Levels count from 1 and kRooms from 0, so level 3 registers the name in kRooms[2]. The lambda
  // copies level because the loop variable is gone by the time the scene is built.
  for (int level = 1; level <= kRoomCount; ++level)
    SceneManager::RegisterScene(std::string(catalog::kRooms[static_cast<size_t>(level - 1)].scene),
                                [level] { BuildRoom(level); });
}

std::string FirstScene() {
  return std::string(kBootSceneName);
}

}  // namespace vz::scenes
