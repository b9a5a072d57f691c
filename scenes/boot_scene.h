// The boot scene ("Boot", the first scene): connectivity probe, version check, save start-up,
// the no-save panel, the session mirror, the splash router and the network-loss watch.
#pragma once

#include <string_view>

namespace vz {
class GameObject;
class Transform;
}  // namespace vz

namespace vz::scenes {

inline constexpr std::string_view kBootSceneName = "Boot";

// Builds the scene's objects (a SceneBuilder body); registered by RegisterGameScenes().
void BuildBootScene();

// The network-loss watch with its no-internet panel (retry control included), under `canvas`
// (a full-screen UI root). The boot scene uses it; a room scene that wants the same watch
// calls it from its builder. Returns the watch object ("PersistentCheckConnection"), active
// unless `startActive` is false.
GameObject& BuildNoInternetWatch(Transform& canvas, bool startActive = true);

}  // namespace vz::scenes
