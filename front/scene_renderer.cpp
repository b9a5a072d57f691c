#include "front/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "front/meshes.h"

namespace vz::front {
namespace {

MeshKind KindOf(PrimitiveType t) {
  switch (t) {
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
  return MeshKind::Box;
}

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void CollectFrom(GameObject& go, std::vector<MeshRenderer*>& out) {
  if (!go.activeInHierarchy()) return;
  for (const auto& c : go.components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->enabled()) out.push_back(r);
  Transform& t = go.transform();
  for (size_t i = 0; i < t.childCount(); ++i) CollectFrom(t.GetChild(i).gameObject(), out);
}

}  // namespace

void CollectRenderers(std::vector<MeshRenderer*>& out) {
  out.clear();
  for (GameObject* go : SceneManager::PersistentObjectsView()) CollectFrom(*go, out);
  for (GameObject* go : SceneManager::RootObjectsView()) CollectFrom(*go, out);
}

Projection Projection::Of(const Camera& camera, Vector2 screenSize) {
  Projection p;
  const Transform& t = camera.gameObject().transform();
  p.position = t.position();
  p.inverseRotation = t.rotation().Inverse();
  p.screen = screenSize;
  p.orthographic = camera.orthographic;
  const float halfH = screenSize.y * 0.5f;
  p.pixelsPerUnit = camera.orthographicSize != 0 ? halfH / camera.orthographicSize : 1.0f;
  const float tanHalf = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
  p.focal = tanHalf > 1e-6f ? halfH / tanHalf : 1.0f;
  p.nearClip = camera.nearClipPlane;
  p.farClip = camera.farClipPlane;
  return p;
}

Vector3 Projection::ToScreen(Vector3 world) const {
  const Vector3 c = CameraSpace(world);
  if (orthographic)
    return {screen.x * 0.5f + c.x * pixelsPerUnit, screen.y * 0.5f - c.y * pixelsPerUnit, c.z};
  const float inv = c.z != 0 ? focal / c.z : 0.0f;
  return {screen.x * 0.5f + c.x * inv, screen.y * 0.5f - c.y * inv, c.z};
}

void SceneRenderer::BuildEmpty() {
  hasCamera_ = false;
  raw_.clear();
  tris_.clear();
  sorted_.clear();
}

void SceneRenderer::Build(const Camera& camera, Vector2 screenSize) {
  hasCamera_ = true;
  background_ = camera.backgroundColor;
  raw_.clear();
  tris_.clear();
  const Projection p = Projection::Of(camera, screenSize);
  const Vector3 forward = camera.gameObject().transform().forward();
  CollectRenderers(renderers_);
  for (const MeshRenderer* r : renderers_) AddRenderer(*r, p, forward);
  // Planes are the ground layer, drawn before everything else. Then far first (see
  // Emit); ties keep hierarchy order, so a coplanar decal drawn later stays on top.
  // std::sort with the emit index as last key: stable_sort would allocate every frame.
  std::sort(tris_.begin(), tris_.end(), [](const Tri& a, const Tri& b) {
    if (a.ground != b.ground) return a.ground;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.first < b.first;
  });
  sorted_.resize(tris_.size() * 3);
  SDL_Vertex* out = sorted_.data();
  for (const Tri& t : tris_) {
    out[0] = raw_[t.first];
    out[1] = raw_[t.first + 1];
    out[2] = raw_[t.first + 2];
    out += 3;
  }
}

void SceneRenderer::AddRenderer(const MeshRenderer& r, const Projection& p, Vector3 forward) {
  const Mesh& mesh = UnitMesh(KindOf(r.mesh));
  const Transform& t = r.gameObject().transform();
  // The object's local-to-world map, read off the engine's own TransformPoint so any
  // parent chain (rotations, non-uniform scales) is followed exactly.
  const Vector3 o = t.TransformPoint({0, 0, 0});
  const Vector3 ax = t.TransformPoint({1, 0, 0}) - o;
  const Vector3 ay = t.TransformPoint({0, 1, 0}) - o;
  const Vector3 az = t.TransformPoint({0, 0, 1}) - o;
  // Cofactor matrix: (M a) x (M b) = cof(M) (a x b), so local face normals map exactly,
  // mirrored scales included.
  const Vector3 cx = Cross(ay, az), cy = Cross(az, ax), cz = Cross(ax, ay);
  const Color base = r.sharedMaterial ? r.sharedMaterial->color : Color{1, 1, 1, 1};
  const Vector3 toLight = -lightDirection;

  // Camera-space image of the object's axes: for the orthographic view everything after
  // this is affine, nine multiply-adds a vertex.
  const Vector3 co = p.CameraSpace(o);
  const Vector3 cax = p.inverseRotation * ax, cay = p.inverseRotation * ay,
                caz = p.inverseRotation * az;

  ground_ = r.mesh == PrimitiveType::Plane;

  const size_t n = mesh.triangleCount();
  for (size_t i = 0; i < n; ++i) {
    const MeshVertex& ln = mesh.normals[i];
    const Vector3 nw = cx * ln.x + cy * ln.y + cz * ln.z;
    Vector3 v[3];
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& lp = mesh.positions[i * 3 + k];
      v[k] = co + cax * lp.x + cay * lp.y + caz * lp.z;  // camera space
    }
    if (p.orthographic) {
      if (Dot(nw, forward) >= 0) continue;  // facing away
    } else {
      const Vector3 cn = p.inverseRotation * nw;
      if (Dot(cn, v[0]) >= 0) continue;
      if (v[0].z < p.nearClip || v[1].z < p.nearClip || v[2].z < p.nearClip) continue;
    }
    if (v[0].z > p.farClip && v[1].z > p.farClip && v[2].z > p.farClip) continue;
    const float len = Length(nw);
    const float lambert = len > 0 ? std::max(0.0f, Dot(nw, toLight) / len) : 0.0f;
    const float shade = ambient + (1 - ambient) * lambert;
    color_ = SDL_Color{ToByte(base.r * shade), ToByte(base.g * shade), ToByte(base.b * shade),
                       ToByte(base.a)};
    Emit(p, v[0], v[1], v[2]);
  }
}

void SceneRenderer::Emit(const Projection& p, Vector3 a, Vector3 b, Vector3 c) {
  const float w = p.screen.x, h = p.screen.y;
  const Vector3* v[3] = {&a, &b, &c};
  float sx[3], sy[3];
  for (int k = 0; k < 3; ++k) {
    const float s = p.orthographic ? p.pixelsPerUnit : p.focal / v[k]->z;
    sx[k] = w * 0.5f + v[k]->x * s;
    sy[k] = h * 0.5f - v[k]->y * s;
  }
  // Wholly off one side of the screen: nothing to rasterise.
  if ((sx[0] < 0 && sx[1] < 0 && sx[2] < 0) || (sx[0] > w && sx[1] > w && sx[2] > w) ||
      (sy[0] < 0 && sy[1] < 0 && sy[2] < 0) || (sy[0] > h && sy[1] > h && sy[2] > h))
    return;
  // Far first by each triangle's farthest corner. By the centre instead, a floor's big
  // faces would come after the things standing at the back of it, and a mattress after
  // the blanket on it; the farthest corner puts both first, and still lets a neck's front
  // go under the torso it enters.
  const float depth = std::max({a.z, b.z, c.z});
  if (!std::isfinite(depth)) return;  // a broken transform: skip it, keep the sort's order sound
  tris_.push_back({depth, static_cast<uint32_t>(raw_.size()), ground_});
  for (int k = 0; k < 3; ++k) raw_.push_back(SDL_Vertex{{sx[k], sy[k]}, color_, {0, 0}});
}

void SceneRenderer::Draw(SDL_Renderer* renderer) const {
  if (hasCamera_) {
    SDL_SetRenderDrawColor(renderer, ToByte(background_.r), ToByte(background_.g),
                           ToByte(background_.b), 255);
    SDL_RenderFillRect(renderer, nullptr);
  }
  if (!sorted_.empty()) {
    SDL_RenderGeometry(renderer, nullptr, sorted_.data(), static_cast<int>(sorted_.size()), nullptr,
                       0);
  }
}

}  // namespace vz::front
