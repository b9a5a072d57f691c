// Tessellation is modest: flat shading shows the facets, and a room holds few objects.
#include "front/meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/render.h"

namespace vz::front {
namespace {

// Builds each unit mesh as loose triangles, then indexes it. Flat shapes go through Quad and round
// ones spin a profile through Lathe; both end in Tri, which appends the corners and the face
// normal and grows the bounds. Indexed runs last, since it derives the shared corners and the
// per-coordinate arrays from the finished triangles. UnitMesh keeps the results for the life of
// the program, and MeshKindOf picks which one a primitive uses.
constexpr float kPi = 3.14159265358979f;

void Tri(Mesh& m, MeshVertex a, MeshVertex b, MeshVertex c) {
  const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  // The order of a, b, c decides which way this points: swapping two corners turns the face inside
  // out.
  m.normals.push_back({uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx});
  m.positions.push_back(a);
  m.positions.push_back(b);
  m.positions.push_back(c);
  for (const MeshVertex& v : {a, b, c}) {
    // Bounds grow from the zero point, not from the first vertex, so they fit tightly only for
    // shapes that reach around the origin, as these do.
    m.boundsMin = {std::min(m.boundsMin.x, v.x), std::min(m.boundsMin.y, v.y),
                   std::min(m.boundsMin.z, v.z)};
    m.boundsMax = {std::max(m.boundsMax.x, v.x), std::max(m.boundsMax.y, v.y),
                   std::max(m.boundsMax.z, v.z)};
  }
}

// Quad a b c d, counter-clockwise when seen from outside.
void Quad(Mesh& m, MeshVertex a, MeshVertex b, MeshVertex c, MeshVertex d) {
  Tri(m, a, b, c);
  Tri(m, a, c, d);
}

Mesh Box() {
  Mesh m;
  const float h = 0.5f;
  Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
  Quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
  Quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
  Quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
  Quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
  Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
  return m;
}

// A surface of revolution about y: profile points (radius, y) from bottom to top.
Mesh Lathe(const std::vector<std::array<float, 2>>& profile, int segments) {
  Mesh m;
  // Written as i + 1 < size so that an empty profile makes no bands instead of wrapping below
  // zero.
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const auto [r0, y0] = profile[i];
    const auto [r1, y1] = profile[i + 1];
    for (int s = 0; s < segments; ++s) {
      // One segment's a1 is computed just as the next one's a0, so their common corners match bit
      // for bit and Indexed can merge them.
      const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
      const MeshVertex p00{r0 * std::cos(a0), y0, r0 * std::sin(a0)};
      const MeshVertex p01{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
      const MeshVertex p10{r1 * std::cos(a0), y1, r1 * std::sin(a0)};
      const MeshVertex p11{r1 * std::cos(a1), y1, r1 * std::sin(a1)};
      // Going round with growing angle from +x towards +z: outward is (p01-p00) x (p10-p00)
      // reversed, hence this order.
      if (r0 > 0) Tri(m, p00, p10, p01);
      // A radius of 0 collapses that ring to a point, so the band there needs one triangle per
      // segment, not two.
      if (r1 > 0) Tri(m, p01, p10, p11);
    }
  }
  return m;
}

std::vector<std::array<float, 2>> Arc(float cy, float r, float fromDeg, float toDeg, int steps) {
  std::vector<std::array<float, 2>> out;
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * i / steps) * kPi / 180.0f;
    // In float, cos(90 degrees) is not exactly 0; snapping it lets Lathe's radius tests see a true
    // pole and leave out sliver triangles.
    out.push_back(
        {std::fabs(r * std::cos(a)) < 1e-6f ? 0.0f : r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

Mesh Sphere() {
  return Lathe(Arc(0, 0.5f, -90, 90, 12), 20);
}

Mesh Cylinder() {
  // The points on the axis close the ends: 24 triangles for each cap and 48 for the wall, 96 in
  // all.
  return Lathe({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, 24);
}

Mesh Capsule() {
  auto profile = Arc(-0.5f, 0.5f, -90, 0, 6);
  auto top = Arc(0.5f, 0.5f, 0, 90, 6);
  // The lower arc ends at (0.5, -0.5) and the upper starts at (0.5, 0.5), so joining them makes
  // the straight wall.
  profile.insert(profile.end(), top.begin(), top.end());
  return Lathe(profile, 20);
}

Mesh Plane() {
  Mesh m;
  // Ten by ten cells as the engine's plane has, so a big floor sorts well against objects on it.
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const float x0 = -5.0f + i, x1 = x0 + 1, z0 = -5.0f + j, z1 = z0 + 1;
      Quad(m, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0});
    }
  return m;
}

Mesh QuadMesh() {
  Mesh m;
  const float h = 0.5f;
  Quad(m, {h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0});  // faces -z
  return m;
}

Mesh Indexed(Mesh m) {
  std::map<std::array<uint32_t, 3>, uint32_t> seen;
  m.cornerOf.reserve(m.positions.size());
  for (const MeshVertex& v : m.positions) {
    std::array<uint32_t, 3> bits;
    // Keys are raw bits, so nothing is merged by nearness, and -0 and +0 count as different
    // corners.
    std::memcpy(bits.data(), &v, sizeof bits);
    // The index offered is the next free one; for a repeated position emplace ignores it and
    // returns the earlier entry.
    const auto [it, fresh] = seen.emplace(bits, static_cast<uint32_t>(m.corners.size()));
    if (fresh) m.corners.push_back(v);
    m.cornerOf.push_back(it->second);
  }
  for (const MeshVertex& v : m.corners) {
    m.cornerX.push_back(v.x);
    m.cornerY.push_back(v.y);
    m.cornerZ.push_back(v.z);
  }
  for (const MeshVertex& v : m.normals) {
    m.normalX.push_back(v.x);
    m.normalY.push_back(v.y);
    m.normalZ.push_back(v.z);
  }
  // Padding comes after all real values, so corners.size() and normals.size() remain the true
  // counts: the quad's 2 normals become 4 entries.
  for (auto* a : {&m.cornerX, &m.cornerY, &m.cornerZ})
    a->resize(PaddedToLanes(m.corners.size()), 0.0f);
  for (auto* a : {&m.normalX, &m.normalY, &m.normalZ})
    a->resize(PaddedToLanes(m.normals.size()), 0.0f);
  return m;
}

}  // namespace

const Mesh& UnitMesh(MeshKind kind) {
  // The entries must stand in MeshKind's order, because the kind is the index.
  static const std::array<Mesh, static_cast<size_t>(MeshKind::Count)> meshes = {
      Indexed(Box()),   Indexed(Sphere()), Indexed(Cylinder()),
      Indexed(Capsule()), Indexed(Plane()),  Indexed(QuadMesh())};
  return meshes[static_cast<size_t>(kind)];
}

MeshKind MeshKindOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return MeshKind::Box;
    case PrimitiveType::Sphere:
      return MeshKind::Sphere;
    case PrimitiveType::Cylinder:
      return MeshKind::Cylinder;
    case PrimitiveType::Capsule:
      return MeshKind::Capsule;
    case PrimitiveType::Plane:
      return MeshKind::Plane;
    case PrimitiveType::Quad:
      return MeshKind::Quad;
  }
  // Reached only by a value outside the cases above, which is drawn as a box.
  return MeshKind::Box;
}

}  // namespace vz::front
