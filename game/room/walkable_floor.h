// Where the room's avatar may walk: the room's floor less the footprint of everything standing
// on it, as the one outline the navigation agent walks on. The outline keeps the avatar's
// centre `clearance` away from walls and furniture, so no part of it cuts into them.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace vz {

struct FloorRect {  // world x and z
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  bool Contains(Vector2 xz) const { return xz.x >= x0 && xz.x <= x1 && xz.y >= z0 && xz.y <= z1; }
};

// The XZ extent of every shown renderer under `root` (its own included; `root` and the objects
// on the way down are active themselves) that stands between
// `above` and `below` in height; flat pieces (planes, quads) are walked on.
std::vector<FloorRect> FootprintsUnder(const GameObject& root, float above, float below);

// The free part of `room` once every obstacle, grown by `clearance`, is taken out, traced as
// one outline (counter-clockwise, corners only). An obstacle standing free in the room is
// joined to its nearest wall, so the floor stays one outline with no holes; the largest free
// piece is the floor. Empty when nothing is free.
std::vector<Vector2> WalkableOutline(FloorRect room, std::vector<FloorRect> obstacles,
                                     float clearance);

}  // namespace vz
