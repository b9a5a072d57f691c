// Every scene of the game, registered by name; the first scene is the boot scene.
#pragma once

#include <string>

namespace vz::scenes {

void RegisterGameScenes();
std::string FirstScene();

}  // namespace vz::scenes
