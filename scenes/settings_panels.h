// The room's shell screens: the settings button and panel with its pages (further settings,
// information, how to play, notices), the review prompt, the exit question on the back key,
// the background music and the room's connection check. A room builder calls
// BuildRoomSettings once, after everything else of the room is built.
#pragma once

namespace vz {
class GameObject;
class Transform;
class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
}  // namespace vz

namespace vz::scenes {

struct RoomSettingsWiring {
  Transform* roomCanvas = nullptr;  // the settings button goes here, at the top left
  TempVar_FromJsonClass* tempVar = nullptr;
  JSON_LoadSaveSystem* saveSystem = nullptr;
  GameObject* noInternetWatch = nullptr;  // the room's network-loss watch (BuildNoInternetWatch)
};

// Builds the screens on a canvas of their own (sorting order 6); counts every closed vlip
// result towards the review prompt; gives every panel of the room that closes on the back key
// precedence over the exit question.
void BuildRoomSettings(const RoomSettingsWiring& wiring);

// The notice of a link that could not be opened, at height `y` of `canvas` (over its panels).
void BuildLinkNotice(Transform& canvas, float y);

// The background music object of a scene (kept alive across scenes, one at a time).
void BuildBackgroundMusic();

// A tip in the system language at `pos` of `canvas`, a new one each time it shows.
void BuildTip(Transform& canvas, float y);

}  // namespace vz::scenes
