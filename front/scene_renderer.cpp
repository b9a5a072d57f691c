#include "front/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "front/meshes.h"

namespace vz::front {
namespace {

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

bool SceneRenderer::Placement::operator==(const Placement& b) const {
  return renderer == b.renderer && o == b.o && ax == b.ax && ay == b.ay && az == b.az &&
         color == b.color && mesh == b.mesh;
}

bool SceneRenderer::View::operator==(const View& b) const {
  return position == b.position && rotation.x == b.rotation.x && rotation.y == b.rotation.y &&
         rotation.z == b.rotation.z && rotation.w == b.rotation.w && screen == b.screen &&
         orthographic == b.orthographic && size == b.size && fov == b.fov &&
         nearClip == b.nearClip && farClip == b.farClip && light == b.light && ambient == b.ambient;
}

// Planes are the ground layer, drawn before everything else. Then far first (see Emit); ties
// keep hierarchy order, so a coplanar decal drawn later stays on top.
bool SceneRenderer::Before(const Tri& a, const Tri& b) {
  if (a.ground != b.ground) return a.ground;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.owner != b.owner) return a.owner < b.owner;
  return a.seq < b.seq;
}

void SceneRenderer::BuildEmpty() {
  hasCamera_ = false;
  cached_ = false;
  reused_ = 0;
  raw_.clear();
  tris_.clear();
  sorted_.clear();
}

void SceneRenderer::Gather() {
  sorted_.resize(tris_.size() * 3);
  SDL_Vertex* out = sorted_.data();
  for (const Tri& t : tris_) {
    out[0] = raw_[t.first];
    out[1] = raw_[t.first + 1];
    out[2] = raw_[t.first + 2];
    out += 3;
  }
}

void SceneRenderer::Build(const Camera& camera, Vector2 screenSize) {
  hasCamera_ = true;
  background_ = camera.backgroundColor;
  const Projection p = Projection::Of(camera, screenSize);
  const Transform& ct = camera.gameObject().transform();
  const Vector3 forward = ct.forward();
  const View view{
      p.position,         ct.rotation(), screenSize, p.orthographic, camera.orthographicSize,
      camera.fieldOfView, p.nearClip,    p.farClip,  lightDirection, ambient};
  CollectRenderers(renderers_);
  placements_.clear();
  for (const MeshRenderer* r : renderers_) {
    // The object's local-to-world map, read off the engine's own TransformPoint so any
    // parent chain (rotations, non-uniform scales) is followed exactly.
    const Transform& t = r->gameObject().transform();
    const Vector3 o = t.TransformPoint({0, 0, 0});
    placements_.push_back({r, o, t.TransformPoint({1, 0, 0}) - o, t.TransformPoint({0, 1, 0}) - o,
                           t.TransformPoint({0, 0, 1}) - o,
                           r->sharedMaterial ? r->sharedMaterial->color : Color{1, 1, 1, 1},
                           r->mesh});
  }
  const size_t n = placements_.size();
  // Room for every triangle these renderers could show: culling, a walking avatar and a moving
  // camera change how many are drawn, and no steady frame may grow a buffer for that.
  size_t most = 0;
  for (const Placement& pl : placements_) most += UnitMesh(MeshKindOf(pl.mesh)).triangleCount();
  if (tris_.capacity() < most || kept_.capacity() < most || merged_.capacity() < most) {
    tris_.reserve(most);
    kept_.reserve(most);
    merged_.reserve(most);
    raw_.reserve(3 * most);
    sorted_.reserve(3 * most);
  }
  if (movedList_.capacity() < n) movedList_.reserve(n);

  // What moved since the last frame, when the view and the set of renderers are the same.
  bool reuse = cached_ && view == view_ && last_.size() == n;
  movedList_.clear();
  moved_.assign(n, 0);
  for (size_t i = 0; reuse && i < n; ++i) {
    if (last_[i].renderer != placements_[i].renderer) reuse = false;
    if (!(last_[i] == placements_[i])) {
      moved_[i] = 1;
      movedList_.push_back(static_cast<uint32_t>(i));
    }
  }
  // Most of it moved: sorting it all again is the cheaper way.
  if (reuse && movedList_.size() * 2 > n) reuse = false;

  if (!reuse) {
    raw_.clear();
    tris_.clear();
    for (size_t i = 0; i < n; ++i)
      AddRenderer(static_cast<uint32_t>(i), placements_[i], p, forward);
    // std::sort with the emit order as last key: stable_sort would allocate every frame.
    std::sort(tris_.begin(), tris_.end(), Before);
    reused_ = 0;
    Gather();
  } else if (!movedList_.empty()) {
    // The still triangles keep their order; the moved ones are made again, sorted among
    // themselves and merged in.
    kept_.clear();
    for (const Tri& t : tris_)
      if (!moved_[t.owner]) kept_.push_back(t);
    reused_ = kept_.size();
    tris_.clear();  // Emit appends the moved ones' here
    for (uint32_t i : movedList_) AddRenderer(i, placements_[i], p, forward);
    std::sort(tris_.begin(), tris_.end(), Before);
    merged_.clear();
    std::merge(kept_.begin(), kept_.end(), tris_.begin(), tris_.end(), std::back_inserter(merged_),
               Before);
    tris_.swap(merged_);
    Gather();
    // Keep raw_ from growing with every moving frame: it becomes the sorted list itself.
    raw_.assign(sorted_.begin(), sorted_.end());
    for (size_t k = 0; k < tris_.size(); ++k) tris_[k].first = static_cast<uint32_t>(3 * k);
  } else {
    reused_ = tris_.size();  // nothing moved: the last frame's triangles as they are
  }
  last_.swap(placements_);
  view_ = view;
  cached_ = true;
}

void SceneRenderer::AddRenderer(uint32_t owner, const Placement& r, const Projection& p,
                                Vector3 forward) {
  const Mesh& mesh = UnitMesh(MeshKindOf(r.mesh));
  const Vector3 o = r.o, ax = r.ax, ay = r.ay, az = r.az;
  // Cofactor matrix: (M a) x (M b) = cof(M) (a x b), so local face normals map exactly,
  // mirrored scales included.
  const Vector3 cx = Cross(ay, az), cy = Cross(az, ax), cz = Cross(ax, ay);
  const Color base = r.color;
  const Vector3 toLight = -lightDirection;

  // Camera-space image of the object's axes: for the orthographic view everything after
  // this is affine, nine multiply-adds a vertex.
  const Vector3 co = p.CameraSpace(o);
  const Vector3 cax = p.inverseRotation * ax, cay = p.inverseRotation * ay,
                caz = p.inverseRotation * az;

  ground_ = r.mesh == PrimitiveType::Plane;
  owner_ = owner;
  seq_ = 0;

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
  tris_.push_back({depth, static_cast<uint32_t>(raw_.size()), owner_, seq_++, ground_});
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
