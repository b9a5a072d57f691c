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

// Where something turned stands, seen from above: a convex outline (world x, z).
using FloorOutline = std::vector<Vector2>;

// The free part of `room` once every obstacle, grown by `clearance`, is taken out, traced as
// one outline (counter-clockwise, corners only). Obstacles are the rectangles of `obstacles` and
// the outlines of `turned` (kept `clearance` away all round, corners rounded, so a turned piece
// costs no more floor than it covers). Obstacles that overlap once grown stand as one; one
// standing free in the room is joined to its nearest wall, so the floor stays one outline with
// no holes; where that way to the wall would cover a point of `keepFree`, the next nearest wall
// is taken. The largest free piece is the floor. Empty when nothing is free.
std::vector<Vector2> WalkableOutline(FloorRect room, std::vector<FloorRect> obstacles,
                                     float clearance, const std::vector<FloorOutline>& turned = {},
                                     const std::vector<Vector2>& keepFree = {});

// The convex hull of `points` (counter-clockwise, no three in a line).
FloorOutline ConvexHull(std::vector<Vector2> points);

}  // namespace vz
