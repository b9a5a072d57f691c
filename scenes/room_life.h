// What lives in a room beside its furniture and panels: the wandering avatar on its walkable
// floor and the camera rig that follows it, turns and zooms. The room builder calls
// BuildRoomLife once its furniture stands.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "game/room/room_camera.h"
#include "game/room/walkable_floor.h"
#include "scenes/avatar_rig.h"

namespace vz {
class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
class Camera;
}  // namespace vz

namespace vz::scenes {

// Where room `level`'s middle stands in the world: the rooms are placed so that the avatar's
// five spots lie on free floor.
Vector3 RoomCentre(int level);

// What stands between these heights over the floor is in the avatar's way; lower is walked on,
// higher is passed under.
constexpr float kObstacleAbove = 0.1f, kObstacleBelow = 2.0f;

struct RoomLifeSetup {
  int roomLevel = 1;
  // The camera that frames the whole room at the start.
  Vector3 cameraPosition, cameraEuler;
  float cameraSize = 5;
  // What the view keeps framed as the avatar walks: the room's box within the window (canvas
  // units, y down). An empty box: the view simply follows the avatar.
  Vector3 roomLow, roomHigh;
  Rect viewWindow;
  Color background;
  TempVar_FromJsonClass* tempVar = nullptr;
  JSON_LoadSaveSystem* saveSystem = nullptr;
  const GameObject* furniture = nullptr;  // everything under it is kept out of the walk
  std::vector<FloorOutline> keepOut;      // and these too: places of things not yet standing
  FloorRect floor;                        // the room's floor inside its walls, world x, z
};

struct RoomLife {
  GameObject* player = nullptr;  // the avatar: agent, animator, wandering
  AvatarRig rig;
  CameraRotation* cameraRotation = nullptr;
  Camera* camera = nullptr;
};

RoomLife BuildRoomLife(const RoomLifeSetup& setup);

// Keeps a canvas element at a fixed height above the avatar's head, wherever the camera is.
void PinAboveAvatar(GameObject& element, const RoomLife& life);

// A panel that freezes the room camera's turning while it is open.
void BlockRoomCamera(GameObject& panel, const RoomLife& life);

}  // namespace vz::scenes
