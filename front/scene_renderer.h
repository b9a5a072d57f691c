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
  // Frames whose order came from the frame before it by a short insertion pass, for tests.
  size_t insertionOrders() const { return insertionOrders_; }
  size_t triangleCount() const { return sorted_.size() / 3; }
  // Triangles the last Build kept from the frame before it, untouched.
  size_t reusedTriangles() const { return reused_; }
  Color background() const { return background_; }

 private:
  // A triangle's place in the drawing order as one integer: ground layer first, then far
  // first, then by its slot (renderers in hierarchy order, each one's triangles in mesh order).
  // Sorting these orders the triangles exactly as comparing those fields one by one would.
  using Key = uint64_t;
  static constexpr uint32_t kSlotBits = 31;
  static constexpr Key kSlotMask = (Key{1} << kSlotBits) - 1;
  static Key MakeKey(bool ground, float depth, uint32_t slot);
  static uint32_t SlotOf(Key k) { return static_cast<uint32_t>(k & kSlotMask); }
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
  // keepShade: it stands as last frame under the same light, so its shaded slots hold.
  // Projects its corners (to its cornerBase_ range) and writes the keys of its drawn triangles
  // from `out` on; returns their end.
  Key* AddRenderer(uint32_t owner, const Placement& r, const Projection& p, Vector3 cameraForward,
                   bool keepShade, Key* out);
  // A face's shade under the light, kept at its slot.
  void Shade(uint32_t slot, Vector3 normal, Color base);
  // order_ from the emitted keys_ (this frame's, in slot order), starting from last frame's
  // order when the slots still mean the same triangles: the view moved a little, so did the
  // order.
  void Order(bool sameSlots);
  void Gather();  // sorted_ from order_

  std::vector<MeshRenderer*> renderers_;
  std::vector<Placement> placements_, last_;  // this frame's, the last built one's
  std::vector<char> moved_, slotMoved_;
  std::vector<uint32_t> movedList_;
  std::vector<uint32_t> slotBase_;  // each renderer's first slot
  View view_{};
  bool cached_ = false;  // last_, order_ and the corners hold the last frame
  // Every renderer's corners on the screen (x, y), with their depth (z) and the sides of the
  // view they lie beyond (orthographic), from its cornerBase_ on (padded to whole blocks); a
  // slot's triangle is three of them, kept with its shade in slotTriangle_ while the slots
  // hold (one record, so the gather reads one place per triangle).
  std::vector<uint32_t> cornerBase_;
  std::vector<float> cornerXY_, cornerZ_;  // x, y of a corner side by side
  std::vector<uint8_t> cornerCode_;
  struct SlotTriangle {
    uint32_t corner[3];
    SDL_Color color;  // its shade, where slotShaded_ says so
  };
  std::vector<SlotTriangle> slotTriangle_;
  std::vector<Key> slotKey_;       // scratch of Order
  std::vector<char> slotShaded_;
  std::vector<Key> keys_;  // sized by the slots; the first emitted_ are this frame's
  size_t emitted_ = 0;
  std::vector<Key> order_, fresh_, merged_;
  std::vector<SDL_Vertex> sorted_;
  size_t reused_ = 0;  // triangles kept from the last frame, for tests
  size_t insertionOrders_ = 0;
  Color background_{0.1f, 0.1f, 0.12f, 1};
  bool hasCamera_ = false;
  // The renderer being emitted: its corners in camera space (perspective) and its faces'
  // facing (orthographic).
  std::vector<Vector3> cornerCam_;
  std::vector<float> facingDot_;
  std::vector<uint32_t> facing_;
};

// The active, enabled MeshRenderers of the persistent set and the current scene, in
// hierarchy order (reuses `out`).
void CollectRenderers(std::vector<MeshRenderer*>& out);

}  // namespace vz::front
