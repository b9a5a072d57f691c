// The routers' room lists, built from the one list of room scenes.
#include "game/flow/scene_names.h"

#include "game/catalog/catalog.h"

namespace vz::scene_names {

std::vector<std::string> SplashRouterScenes() {
  // Room1, Room1, Room1, Room2 ... Room8
  std::vector<std::string> list(2, std::string(catalog::kRooms[0].scene));
  for (const catalog::Room& room : catalog::kRooms) list.emplace_back(room.scene);
  return list;
}

std::vector<std::string> SceneLoaderScenes() {
  // Room1, Room1, Room2 ... Room8
  std::vector<std::string> list(1, std::string(catalog::kRooms[0].scene));
  for (const catalog::Room& room : catalog::kRooms) list.emplace_back(room.scene);
  return list;
}

}  // namespace vz::scene_names
