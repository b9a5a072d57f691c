// The boot scene ("Boot", the first scene): connectivity probe, version check, save start-up,
// the no-save panel, the session mirror, the splash router and the network-loss watch.
#pragma once

#include <string_view>

namespace vz::scenes {

inline constexpr std::string_view kBootSceneName = "Boot";

// Builds the scene's objects (a SceneBuilder body); registered by RegisterGameScenes().
void BuildBootScene();

}  // namespace vz::scenes
