// The walkable outline: obstacles cut out of the room on a grid made of their own edges, the
// largest connected free piece traced along its border.
#include "game/room/walkable_floor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "engine/render.h"

namespace vz {
namespace {

Vector3 HalfExtents(PrimitiveType mesh) {
  switch (mesh) {
    case PrimitiveType::Cylinder:
    case PrimitiveType::Capsule:
      return {0.5f, 1, 0.5f};
    case PrimitiveType::Plane:
      return {5, 0, 5};
    case PrimitiveType::Quad:
      return {0.5f, 0.5f, 0};
    default:
      return {0.5f, 0.5f, 0.5f};
  }
}

void Collect(const Transform& t, float above, float below, std::vector<FloorRect>& out) {
  // Shown pieces only; while its scene is being built nothing is active in the hierarchy yet,
  // so it is the objects' own flags that count.
  const GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  const MeshRenderer* r = go.GetComponent<MeshRenderer>();
  if (r && r->enabled() && r->mesh != PrimitiveType::Plane && r->mesh != PrimitiveType::Quad) {
    const Vector3 h = HalfExtents(r->mesh);
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (float sx : {-1.f, 1.f})
      for (float sy : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
          const Vector3 p = t.TransformPoint({sx * h.x, sy * h.y, sz * h.z});
          minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
          minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
          minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
    if (minY < below && maxY > above) out.push_back({minX, minZ, maxX, maxZ});
  }
  for (size_t i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i), above, below, out);
}

// A free-standing obstacle grows towards its nearest wall until it touches it.
FloorRect JoinToWall(FloorRect o, const FloorRect& room) {
  const std::array<float, 4> gaps = {o.x0 - room.x0, room.x1 - o.x1, o.z0 - room.z0,
                                     room.z1 - o.z1};
  if (std::min(std::min(gaps[0], gaps[1]), std::min(gaps[2], gaps[3])) <= 0) return o;
  const size_t nearest =
      static_cast<size_t>(std::min_element(gaps.begin(), gaps.end()) - gaps.begin());
  if (nearest == 0) o.x0 = room.x0;
  if (nearest == 1) o.x1 = room.x1;
  if (nearest == 2) o.z0 = room.z0;
  if (nearest == 3) o.z1 = room.z1;
  return o;
}

}  // namespace

std::vector<FloorRect> FootprintsUnder(const GameObject& root, float above, float below) {
  std::vector<FloorRect> out;
  Collect(root.transform(), above, below, out);
  return out;
}

std::vector<Vector2> WalkableOutline(FloorRect room, std::vector<FloorRect> obstacles,
                                     float clearance) {
  room = {room.x0 + clearance, room.z0 + clearance, room.x1 - clearance, room.z1 - clearance};
  if (room.x1 <= room.x0 || room.z1 <= room.z0) return {};
  std::vector<FloorRect> cut;
  for (FloorRect o : obstacles) {
    o = {std::max(o.x0 - clearance, room.x0), std::max(o.z0 - clearance, room.z0),
         std::min(o.x1 + clearance, room.x1), std::min(o.z1 + clearance, room.z1)};
    if (o.x1 <= o.x0 || o.z1 <= o.z0) continue;  // outside the room
    cut.push_back(JoinToWall(o, room));
  }

  // The grid: every edge of the room and of the obstacles.
  std::vector<float> xs = {room.x0, room.x1}, zs = {room.z0, room.z1};
  for (const FloorRect& o : cut) {
    xs.insert(xs.end(), {o.x0, o.x1});
    zs.insert(zs.end(), {o.z0, o.z1});
  }
  for (auto* v : {&xs, &zs}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  const int nx = static_cast<int>(xs.size()) - 1, nz = static_cast<int>(zs.size()) - 1;
  auto at = [&](int i, int j) { return static_cast<size_t>(j * nx + i); };
  std::vector<int> piece(static_cast<size_t>(nx * nz), -1);  // -1 blocked, else piece number
  std::vector<char> free(piece.size(), 1);
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const Vector2 c{(xs[static_cast<size_t>(i)] + xs[static_cast<size_t>(i) + 1]) / 2,
                      (zs[static_cast<size_t>(j)] + zs[static_cast<size_t>(j) + 1]) / 2};
      for (const FloorRect& o : cut)
        if (o.Contains(c)) free[at(i, j)] = 0;
    }

  // The largest connected free piece (by area).
  int best = -1, pieces = 0;
  float bestArea = 0;
  for (int j0 = 0; j0 < nz; ++j0)
    for (int i0 = 0; i0 < nx; ++i0) {
      if (!free[at(i0, j0)] || piece[at(i0, j0)] >= 0) continue;
      float area = 0;
      std::vector<std::pair<int, int>> stack = {{i0, j0}};
      piece[at(i0, j0)] = pieces;
      while (!stack.empty()) {
        auto [i, j] = stack.back();
        stack.pop_back();
        area += (xs[static_cast<size_t>(i) + 1] - xs[static_cast<size_t>(i)]) *
                (zs[static_cast<size_t>(j) + 1] - zs[static_cast<size_t>(j)]);
        const std::pair<int, int> next[] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
        for (auto [a, b] : next)
          if (a >= 0 && b >= 0 && a < nx && b < nz && free[at(a, b)] && piece[at(a, b)] < 0) {
            piece[at(a, b)] = pieces;
            stack.push_back({a, b});
          }
      }
      if (area > bestArea) bestArea = area, best = pieces;
      ++pieces;
    }
  if (best < 0) return {};

  // Its border, free side on the left, as edges between grid corners.
  auto in = [&](int i, int j) {
    return i >= 0 && j >= 0 && i < nx && j < nz && piece[at(i, j)] == best;
  };
  using Corner = std::pair<int, int>;
  std::multimap<Corner, Corner> edges;
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      if (!in(i, j)) continue;
      if (!in(i, j - 1)) edges.insert({{i, j}, {i + 1, j}});
      if (!in(i + 1, j)) edges.insert({{i + 1, j}, {i + 1, j + 1}});
      if (!in(i, j + 1)) edges.insert({{i + 1, j + 1}, {i, j + 1}});
      if (!in(i - 1, j)) edges.insert({{i, j + 1}, {i, j}});
    }
  // Walk it; where two borders touch at a corner, turn left, which keeps to this piece.
  std::vector<Corner> loop;
  Corner start = edges.begin()->first, cur = start;
  Corner dir{0, 0};
  while (!edges.empty()) {
    auto range = edges.equal_range(cur);
    if (range.first == range.second) break;
    auto pick = range.first;
    int bestTurn = -2;
    for (auto it = range.first; it != range.second; ++it) {
      const Corner d{it->second.first - cur.first, it->second.second - cur.second};
      const int cross = dir.first * d.second - dir.second * d.first;  // +1 left, -1 right
      const int turn = (dir == Corner{0, 0}) ? 0 : (cross > 0 ? 1 : (cross < 0 ? -1 : 0));
      if (turn > bestTurn) bestTurn = turn, pick = it;
    }
    const Corner next = pick->second;
    dir = {next.first - cur.first, next.second - cur.second};
    loop.push_back(cur);
    edges.erase(pick);
    cur = next;
    if (cur == start) break;
  }

  // Corners only: drop the points in the middle of a straight run.
  std::vector<Vector2> outline;
  const size_t n = loop.size();
  for (size_t k = 0; k < n; ++k) {
    const Corner a = loop[(k + n - 1) % n], b = loop[k], c = loop[(k + 1) % n];
    const int cross =
        (b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first);
    if (cross == 0) continue;
    outline.push_back({xs[static_cast<size_t>(b.first)], zs[static_cast<size_t>(b.second)]});
  }
  return outline;
}

}  // namespace vz
