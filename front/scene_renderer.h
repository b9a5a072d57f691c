// Draws the main camera's view of the render model: every active MeshRenderer as its
// unit primitive, flat-shaded by one directional light, sorted back to front (painter's
// algorithm per triangle by its farthest corner, planes first as the ground layer) and
// handed to SDL_RenderGeometry in one call. The projection
// is the engine's own (engine/render.h), so a ray cast at a pixel hits what is drawn there.
// While the view stands still, the triangles of what did not move are kept, transformed
// and sorted, from frame to frame; only what moved is transformed again and merged in.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace vz::front {

// The view of one camera on a screen of a given size, as the engine defines it.
struct Projection {
  Vector3 position;
  Quaternion inverseRotation;
  Vector2 screen;
  bool orthographic = true;
  float pixelsPerUnit = 1;  // orthographic: (h/2) / orthographicSize
  float focal = 1;          // perspective: (h/2) / tan(fov/2)
  float nearClip = 0.3f, farClip = 1000;

  static Projection Of(const Camera& camera, Vector2 screenSize);
  Vector3 CameraSpace(Vector3 world) const { return inverseRotation * (world - position); }
  // Screen x, y (pixels, top-left origin) and z = distance along forward.
  Vector3 ToScreen(Vector3 world) const;
};

class SceneRenderer {
 public:
  // The scene's directional light, pointing the way the light travels.
  Vector3 lightDirection = Normalized(Quaternion::Euler(50, -30, 0) * Vector3{0, 0, 1});
  float ambient = 0.42f;

  // Collects and shades the view of `camera`; fills the background colour first in Draw.
  void Build(const Camera& camera, Vector2 screenSize);
  // Without a camera only the clear colour is drawn.
  void BuildEmpty();
  void Draw(SDL_Renderer* renderer) const;

  const std::vector<SDL_Vertex>& vertices() const { return sorted_; }
  size_t triangleCount() const { return sorted_.size() / 3; }
  // Triangles the last Build kept from the frame before it, untouched.
  size_t reusedTriangles() const { return reused_; }
  Color background() const { return background_; }

 private:
  struct Tri {
    float depth;
    uint32_t first;  // index into raw_
    uint32_t owner;  // index of its renderer, in hierarchy order
    uint32_t seq;    // emit order within the renderer
    bool ground;     // a plane's: drawn first
  };
  // All a renderer's triangles depend on, besides the view.
  struct Placement {
    const MeshRenderer* renderer;
    Vector3 o, ax, ay, az;  // its local-to-world map
    Color color;
    PrimitiveType mesh;
    bool operator==(const Placement&) const;
  };
  struct View {
    Vector3 position;
    Quaternion rotation;
    Vector2 screen;
    bool orthographic;
    float size, fov, nearClip, farClip;
    Vector3 light;
    float ambient;
    bool operator==(const View&) const;
  };
  static bool Before(const Tri& a, const Tri& b);
  void AddRenderer(uint32_t owner, const Placement& r, const Projection& p, Vector3 cameraForward);
  void Emit(const Projection& p, Vector3 a, Vector3 b, Vector3 c);  // camera space
  void Gather();                                                    // sorted_ from tris_

  std::vector<MeshRenderer*> renderers_;
  std::vector<Placement> placements_, last_;  // this frame's, the last built one's
  std::vector<char> moved_;
  std::vector<uint32_t> movedList_;
  View view_{};
  bool cached_ = false;  // last_ and tris_ hold the last frame
  std::vector<SDL_Vertex> raw_;
  std::vector<Tri> tris_, kept_, merged_;
  std::vector<SDL_Vertex> sorted_;
  size_t reused_ = 0;  // triangles kept from the last frame, for tests
  Color background_{0.1f, 0.1f, 0.12f, 1};
  bool hasCamera_ = false;
  // The renderer being emitted.
  SDL_Color color_{};
  bool ground_ = false;
  uint32_t owner_ = 0, seq_ = 0;
};

// The active, enabled MeshRenderers of the persistent set and the current scene, in
// hierarchy order (reuses `out`).
void CollectRenderers(std::vector<MeshRenderer*>& out);

}  // namespace vz::front
