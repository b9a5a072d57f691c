// A room's own look: its size, colours and furniture, and the camera that frames it. The room
// builder asks for the shell first, then places the avatar, the equipment and the panels.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

namespace vz::scenes {

// What makes each room its own: size and colours.
struct RoomLook {
  float width, depth;  // floor, metres
  Color floor, wall, accent, rug, sky;
};

// Room `level` (1 to 8).
const RoomLook& RoomLookFor(int level);

Color Shade(Color c, float k);

// Floor, the two far walls (the camera looks from the open corner), and the furniture, as one
// object "Room" centred on `centre`.
GameObject& BuildRoomShell(int level, Vector3 centre);

struct CameraSetup {
  Vector3 position;
  Vector3 euler;
  float size;               // the overview: the whole room in `window`
  Vector3 roomLow, roomHigh;  // the box that must show (floor edges, walls' outer faces and tops)
  Rect window;              // the part of the canvas the room is framed in (canvas units, y down)
};

// An isometric view that shows the whole room in the free part of the screen.
CameraSetup RoomCamera(int level, Vector3 centre);

}  // namespace vz::scenes
