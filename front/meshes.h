// Unit meshes of the engine's primitive shapes, sized as the phone engine sizes them:
// box 1x1x1, sphere of diameter 1, cylinder and capsule 2 high and 1 across (along y),
// plane 10x10 facing +y, quad 1x1 facing -z. Built once; triangles only, each with the
// outward normal implied by its winding (cross(b - a, c - a)).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vz {
enum class PrimitiveType;
}

namespace vz::front {

struct MeshVertex {
  float x, y, z;
};

struct Mesh {
  std::vector<MeshVertex> positions;    // three per triangle
  std::vector<MeshVertex> normals;      // one per triangle, cross(b - a, c - a), not normalised
  MeshVertex boundsMin{}, boundsMax{};  // axis-aligned box around the mesh
  // Each distinct position once (bit for bit), and each triangle's three into it: a drawing
  // transforms a shared corner once.
  std::vector<MeshVertex> corners;
  std::vector<uint32_t> cornerOf;  // three per triangle
  // The corners and the normals again, one array per coordinate, so a loop over them is one
  // the compiler can run several at a time; padded with zeros to whole blocks of kLanes.
  std::vector<float> cornerX, cornerY, cornerZ;
  std::vector<float> normalX, normalY, normalZ;
  size_t triangleCount() const { return positions.size() / 3; }
};

// Points a loop over the per-coordinate arrays takes at a time.
constexpr size_t kLanes = 4;
constexpr size_t PaddedToLanes(size_t n) { return (n + kLanes - 1) / kLanes * kLanes; }

enum class MeshKind { Box, Sphere, Cylinder, Capsule, Plane, Quad, Count };

// The shared unit mesh of a kind (built on first use, never freed).
const Mesh& UnitMesh(MeshKind kind);

// The unit mesh kind that draws a renderer's primitive.
MeshKind MeshKindOf(PrimitiveType type);

}  // namespace vz::front
