// The walkable outline: obstacles cut out of the room on a grid made of their own edges, the
// largest connected free piece traced along its border.
#include "game/room/walkable_floor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

bool Touches(const FloorRect& a, const FloorRect& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.z0 <= b.z1 && b.z0 <= a.z1;
}

bool AtWall(const FloorRect& o, const FloorRect& room) {
  return o.x0 <= room.x0 || o.x1 >= room.x1 || o.z0 <= room.z0 || o.z1 >= room.z1;
}

// A group of obstacles standing free reaches its nearest wall through the member nearest that
// wall, grown until it touches it; a wall whose way would cover a point to keep free is passed
// over for the next.
FloorRect JoinToWall(const std::vector<FloorRect>& group, const FloorRect& room,
                     const std::vector<Vector2>& keepFree) {
  struct Way {
    float gap;
    FloorRect strip;
  };
  std::array<Way, 4> ways;
  for (size_t w = 0; w < 4; ++w) {
    ways[w].gap = 1e30f;
    for (const FloorRect& o : group) {
      const float gap = w == 0   ? o.x0 - room.x0
                        : w == 1 ? room.x1 - o.x1
                        : w == 2 ? o.z0 - room.z0
                                 : room.z1 - o.z1;
      if (gap >= ways[w].gap) continue;
      FloorRect strip = o;
      if (w == 0) strip.x0 = room.x0;
      if (w == 1) strip.x1 = room.x1;
      if (w == 2) strip.z0 = room.z0;
      if (w == 3) strip.z1 = room.z1;
      ways[w] = {gap, strip};
    }
  }
  std::sort(ways.begin(), ways.end(), [](const Way& a, const Way& b) { return a.gap < b.gap; });
  for (const Way& way : ways)
    if (std::none_of(keepFree.begin(), keepFree.end(),
                     [&](Vector2 p) { return way.strip.Contains(p); }))
      return way.strip;
  return ways[0].strip;
}

// Rectangles that together cover the convex polygon `hull`: strips along x no wider than
// `strip`, each as deep as the polygon is over its width.
std::vector<FloorRect> CoverConvex(const std::vector<Vector2>& hull, float strip) {
  if (hull.empty() || !(strip > 0)) return {};
  float x0 = hull[0].x, x1 = hull[0].x;
  for (Vector2 p : hull) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
  const int strips = std::max(1, static_cast<int>(std::ceil((x1 - x0) / strip)));
  std::vector<FloorRect> out;
  for (int s = 0; s < strips; ++s) {
    const float a = x0 + (x1 - x0) * static_cast<float>(s) / static_cast<float>(strips);
    const float b = s + 1 == strips
                        ? x1
                        : x0 + (x1 - x0) * static_cast<float>(s + 1) / static_cast<float>(strips);
    // The polygon's depth over [a, b]: its corners inside, and its edges where they cross a or b.
    float z0 = 1e30f, z1 = -1e30f;
    auto take = [&](float z) { z0 = std::min(z0, z), z1 = std::max(z1, z); };
    for (size_t i = 0; i < hull.size(); ++i) {
      const Vector2 p = hull[i], q = hull[(i + 1) % hull.size()];
      if (p.x >= a && p.x <= b) take(p.y);
      for (float x : {a, b})
        if ((p.x - x) * (q.x - x) < 0) take(p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x));
    }
    if (z0 <= z1) out.push_back({a, z0, b, z1});
  }
  return out;
}

// Strips no wider than this cover a turned outline: the cover reaches at most this far beyond it.
constexpr float kStrip = 0.05f;

// `hull` kept `clearance` away all round: its corners' circles (drawn as polygons round them, so
// the circle is inside), and the hull of all that.
FloorOutline Grown(const FloorOutline& hull, float clearance) {
  constexpr int kSides = 16;
  constexpr float kTau = 6.2831853f;
  const float r = clearance / std::cos(kTau / (2 * kSides));
  std::vector<Vector2> points;
  for (Vector2 p : hull)
    for (int k = 0; k < kSides; ++k) {
      const float a = kTau * static_cast<float>(k) / kSides;
      points.push_back({p.x + r * std::cos(a), p.y + r * std::sin(a)});
    }
  return ConvexHull(std::move(points));
}

float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// How far `p` lies from the line through a and b.
float OffLine(Vector2 p, Vector2 a, Vector2 b) {
  const float length = Distance(a, b);
  return length > 0 ? std::fabs(Cross(a, b, p)) / length : Distance(p, a);
}

// The strips along a turned obstacle leave a staircase in the outline (counter-clockwise), and
// every corner is a turn for the agent's path search. Cut the steps off: each corner standing
// out into the obstacle's side, no deeper than `depth`, with no other corner in the cut; then
// drop the corners left in a line. Only free floor is given up, never gained, so the walk
// keeps at least its clearance.
void Straighten(std::vector<Vector2>& poly, float depth) {
  auto cutFree = [&](size_t k, const std::vector<Vector2>& p) {
    const size_t n = p.size();
    const Vector2 a = p[(k + n - 1) % n], b = p[k], c = p[(k + 1) % n];
    if (Cross(a, b, c) <= 0 || OffLine(b, a, c) > depth) return false;
    for (size_t i = 0; i < n; ++i) {
      if (i == k || i == (k + 1) % n || i == (k + n - 1) % n) continue;
      const Vector2 q = p[i];
      if (Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0) return false;
    }
    return true;
  };
  // One pass, a step at a time: a cut never starts from a corner that was itself cut away.
  std::vector<Vector2> kept;
  bool firstCut = false, lastCut = false;
  for (size_t k = 0; k < poly.size(); ++k) {
    const size_t left = poly.size() - (k - kept.size());
    const bool nextCut = k + 1 == poly.size() && firstCut;
    const bool cut = !lastCut && !nextCut && left > 3 && cutFree(k, poly);
    if (!cut) kept.push_back(poly[k]);
    if (k == 0) firstCut = cut;
    lastCut = cut;
  }
  poly = std::move(kept);
  // The corners left between two steps lie on the obstacle's own outline, in a line.
  for (bool changed = true; changed && poly.size() > 3;) {
    changed = false;
    for (size_t k = 0; k < poly.size() && poly.size() > 3; ++k) {
      const size_t n = poly.size();
      if (OffLine(poly[k], poly[(k + n - 1) % n], poly[(k + 1) % n]) < 1e-4f) {
        poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(k));
        changed = true;
      }
    }
  }
}

}  // namespace

std::vector<FloorRect> FootprintsUnder(const GameObject& root, float above, float below) {
  std::vector<FloorRect> out;
  Collect(root.transform(), above, below, out);
  return out;
}

namespace {

std::vector<Vector2> TraceOutline(FloorRect room, std::vector<FloorRect> obstacles,
                                  float clearance, const std::vector<FloorOutline>& turned,
                                  const std::vector<Vector2>& keepFree);

template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

// Every load of a room traces the same floor again: the last few outlines are kept (per thread)
// with the inputs' exact bits.
std::vector<Vector2> WalkableOutline(FloorRect room, std::vector<FloorRect> obstacles,
                                     float clearance, const std::vector<FloorOutline>& turned,
                                     const std::vector<Vector2>& keepFree) {
  struct Traced {
    FloorRect room;
    std::vector<FloorRect> obstacles;
    float clearance;
    std::vector<FloorOutline> turned;
    std::vector<Vector2> keepFree, outline;
  };
  static thread_local std::vector<Traced> traced;
  constexpr size_t kKept = 8;
  for (size_t i = 0; i < traced.size(); ++i) {
    const Traced& t = traced[i];
    if (std::memcmp(&t.room, &room, sizeof room) != 0 ||
        std::memcmp(&t.clearance, &clearance, sizeof clearance) != 0 ||
        !SameBits(t.obstacles, obstacles) || !SameBits(t.keepFree, keepFree) ||
        t.turned.size() != turned.size())
      continue;
    bool same = true;
    for (size_t k = 0; k < turned.size() && same; ++k) same = SameBits(t.turned[k], turned[k]);
    if (same) return t.outline;
  }
  std::vector<Vector2> outline = TraceOutline(room, obstacles, clearance, turned, keepFree);
  if (traced.size() >= kKept) traced.erase(traced.begin());
  traced.push_back({room, std::move(obstacles), clearance, turned, keepFree, outline});
  return outline;
}

namespace {

std::vector<Vector2> TraceOutline(FloorRect room, std::vector<FloorRect> obstacles,
                                  float clearance, const std::vector<FloorOutline>& turned,
                                  const std::vector<Vector2>& keepFree) {
  room = {room.x0 + clearance, room.z0 + clearance, room.x1 - clearance, room.z1 - clearance};
  if (room.x1 <= room.x0 || room.z1 <= room.z0) return {};
  std::vector<FloorRect> cut;
  for (FloorRect o : obstacles) {
    o = {std::max(o.x0 - clearance, room.x0), std::max(o.z0 - clearance, room.z0),
         std::min(o.x1 + clearance, room.x1), std::min(o.z1 + clearance, room.z1)};
    if (o.x1 <= o.x0 || o.z1 <= o.z0) continue;  // outside the room
    cut.push_back(o);
  }
  for (const FloorOutline& outline : turned)
    for (FloorRect o : CoverConvex(Grown(outline, clearance), kStrip)) {
      o = {std::max(o.x0, room.x0), std::max(o.z0, room.z0), std::min(o.x1, room.x1),
           std::min(o.z1, room.z1)};
      if (o.x1 > o.x0 && o.z1 > o.z0) cut.push_back(o);
    }
  // Groups of obstacles that touch; each group standing free gets its way to a wall.
  std::vector<size_t> group(cut.size());
  for (size_t i = 0; i < cut.size(); ++i) group[i] = i;
  auto find = [&](size_t i) {
    while (group[i] != i) i = group[i] = group[group[i]];
    return i;
  };
  for (size_t i = 0; i < cut.size(); ++i)
    for (size_t j = i + 1; j < cut.size(); ++j)
      if (Touches(cut[i], cut[j])) group[find(i)] = find(j);
  const size_t standing = cut.size();
  for (size_t g = 0; g < standing; ++g) {
    if (find(g) != g) continue;
    std::vector<FloorRect> members;
    bool atWall = false;
    for (size_t i = 0; i < standing; ++i)
      if (find(i) == g) {
        members.push_back(cut[i]);
        atWall = atWall || AtWall(cut[i], room);
      }
    if (!atWall) cut.push_back(JoinToWall(members, room, keepFree));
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
  // An obstacle's edges are grid lines: it blocks the cells between them.
  auto line = [](const std::vector<float>& v, float at) {
    return static_cast<int>(std::lower_bound(v.begin(), v.end(), at) - v.begin());
  };
  for (const FloorRect& o : cut)
    for (int j = line(zs, o.z0); j < line(zs, o.z1); ++j)
      for (int i = line(xs, o.x0); i < line(xs, o.x1); ++i) free[at(i, j)] = 0;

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
  Straighten(outline, kStrip);
  return outline;
}

}  // namespace

std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
  std::sort(points.begin(), points.end(),
            [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vector2> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {  // lower half
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper half
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

}  // namespace vz
