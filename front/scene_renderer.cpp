#include "front/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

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
    if (auto* r = ComponentCast<MeshRenderer>(c.get()); r && r->enabled()) out.push_back(r);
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

// Planes are the ground layer, drawn before everything else. Then far first (see AddRenderer); ties
// keep hierarchy order, so a coplanar decal drawn later stays on top.
SceneRenderer::Key SceneRenderer::MakeKey(bool ground, float depth, uint32_t slot) {
  uint32_t bits;
  const float d = depth + 0.0f;  // -0 sorts as +0
  std::memcpy(&bits, &d, sizeof bits);
  bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);  // rises with the depth
  return (Key{ground ? 0u : 1u} << 63) | (Key{~bits} << kSlotBits) | slot;
}

void SceneRenderer::BuildEmpty() {
  hasCamera_ = false;
  cached_ = false;
  reused_ = 0;
  raw_.clear();
  keys_.clear();
  order_.clear();
  sorted_.clear();
}

void SceneRenderer::Gather() {
  sorted_.resize(order_.size() * 3);
  SDL_Vertex* out = sorted_.data();
  for (const Key k : order_) {
    const Corners& t = raw_[SlotOf(k)];
    out[0] = SDL_Vertex{t.a, t.color, {0, 0}};
    out[1] = SDL_Vertex{t.b, t.color, {0, 0}};
    out[2] = SDL_Vertex{t.c, t.color, {0, 0}};
    out += 3;
  }
}

void SceneRenderer::Order(bool sameSlots) {
  if (!sameSlots || order_.empty()) {
    order_.swap(keys_);
    std::sort(order_.begin(), order_.end());
    return;
  }
  // Last frame's order of the triangles still drawn, with their new keys...
  constexpr Key kNone = ~Key{0};
  std::fill(slotKey_.begin(), slotKey_.end(), kNone);
  for (const Key k : keys_) slotKey_[SlotOf(k)] = k;
  merged_.clear();
  for (const Key k : order_) {
    Key& now = slotKey_[SlotOf(k)];
    if (now == kNone) continue;  // culled this frame
    merged_.push_back(now);
    now = kNone;
  }
  // ...put right by insertion, which costs what moved: a turn of a degree moves few.
  Key* a = merged_.data();
  const size_t n = merged_.size();
  size_t shifts = 0;
  const size_t budget = 8 * n + 64;
  bool sorted = true;
  for (size_t i = 1; i < n && sorted; ++i) {
    const Key x = a[i];
    if (!(a[i - 1] > x)) continue;  // most are where they were
    size_t j = i;
    do {
      a[j] = a[j - 1];
      --j;
    } while (j > 0 && a[j - 1] > x);
    a[j] = x;
    shifts += i - j;
    sorted = shifts <= budget;
  }
  if (sorted)
    ++insertionOrders_;
  else
    std::sort(merged_.begin(), merged_.end());  // too far from last frame's
  // The triangles that came into view, sorted apart and merged in.
  fresh_.clear();
  for (const Key k : keys_)
    if (slotKey_[SlotOf(k)] == k) fresh_.push_back(k);
  std::sort(fresh_.begin(), fresh_.end());
  order_.clear();
  std::merge(merged_.begin(), merged_.end(), fresh_.begin(), fresh_.end(),
             std::back_inserter(order_));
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
    // The object's local-to-world map: the origin and the three unit points taken up the
    // parent chain together, each step as the engine's TransformPoint takes it (same
    // operations, same bits), so any chain (rotations, non-uniform scales) is followed exactly.
    Vector3 pt[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Transform* t = &r->gameObject().transform(); t; t = t->parent()) {
      const Quaternion q = t->localRotation();
      for (Vector3& v : pt) v = q * Scale(t->localScale, v) + t->localPosition;
    }
    const Vector3 o = pt[0];
    placements_.push_back({r, o, pt[1] - o, pt[2] - o, pt[3] - o,
                           r->sharedMaterial ? r->sharedMaterial->color : Color{1, 1, 1, 1},
                           r->mesh});
  }
  const size_t n = placements_.size();
  // Room for every triangle these renderers could show: culling, a walking avatar and a moving
  // camera change how many are drawn, and no steady frame may grow a buffer for that.
  slotBase_.resize(n + 1);
  size_t most = 0;
  for (size_t i = 0; i < n; ++i) {
    slotBase_[i] = static_cast<uint32_t>(std::min<size_t>(most, kSlotMask));
    most += UnitMesh(MeshKindOf(placements_[i].mesh)).triangleCount();
  }
  if (most > kSlotMask) most = kSlotMask;  // far beyond any scene; the rest is not drawn
  slotBase_[n] = static_cast<uint32_t>(most);
  if (keys_.capacity() < most || order_.capacity() < most) {
    keys_.reserve(most);
    order_.reserve(most);
    fresh_.reserve(most);
    merged_.reserve(most);
    sorted_.reserve(3 * most);
  }
  if (movedList_.capacity() < n) movedList_.reserve(n);

  // The same renderers with the same meshes: a slot is the same triangle as last frame.
  bool sameSlots = cached_ && last_.size() == n;
  for (size_t i = 0; sameSlots && i < n; ++i)
    sameSlots = last_[i].renderer == placements_[i].renderer && last_[i].mesh == placements_[i].mesh;
  if (!sameSlots) {
    // Everything sized by the slots, at once: later frames, still or turning, only refill.
    raw_.resize(most);
    slotColor_.assign(most, SDL_Color{});
    slotShaded_.assign(most, 0);
    slotKey_.resize(most);
    slotMoved_.resize(most);
    if (cornerCam_.empty()) {
      size_t corners = 0;
      for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k)
        corners = std::max(corners, UnitMesh(static_cast<MeshKind>(k)).corners.size());
      cornerCam_.resize(corners);
      cornerScreen_.resize(corners);
    }
  }
  const bool sameLight = cached_ && view_.light == lightDirection && view_.ambient == ambient;
  // What moved since the last frame, when the view and the set of renderers are the same.
  bool reuse = sameSlots && view == view_;
  movedList_.clear();
  moved_.assign(n, 0);
  for (size_t i = 0; reuse && i < n; ++i) {
    if (!(last_[i] == placements_[i])) {
      moved_[i] = 1;
      movedList_.push_back(static_cast<uint32_t>(i));
    }
  }
  // Most of it moved: transforming it all again is the cheaper way.
  if (reuse && movedList_.size() * 2 > n) reuse = false;

  if (!reuse) {
    keys_.clear();
    emitTo_ = &keys_;
    for (size_t i = 0; i < n; ++i)
      AddRenderer(static_cast<uint32_t>(i), placements_[i], p, forward,
                  sameSlots && sameLight && last_[i] == placements_[i]);
    Order(sameSlots);
    reused_ = 0;
    Gather();
  } else if (!movedList_.empty()) {
    // The still triangles keep their order; the moved ones are made again, sorted among
    // themselves and merged in.
    std::fill(slotMoved_.begin(), slotMoved_.end(), 0);
    for (uint32_t i : movedList_)
      std::fill(slotMoved_.begin() + slotBase_[i], slotMoved_.begin() + slotBase_[i + 1], 1);
    merged_.clear();
    for (const Key k : order_)
      if (!slotMoved_[SlotOf(k)]) merged_.push_back(k);
    reused_ = merged_.size();
    fresh_.clear();
    emitTo_ = &fresh_;  // the moved ones' keys go here, their corners to their slots
    for (uint32_t i : movedList_) AddRenderer(i, placements_[i], p, forward, false);
    emitTo_ = &keys_;
    std::sort(fresh_.begin(), fresh_.end());
    order_.clear();
    std::merge(merged_.begin(), merged_.end(), fresh_.begin(), fresh_.end(),
               std::back_inserter(order_));
    Gather();
  } else {
    reused_ = order_.size();  // nothing moved: the last frame's triangles as they are
  }
  last_.swap(placements_);
  view_ = view;
  cached_ = true;
}

void SceneRenderer::AddRenderer(uint32_t owner, const Placement& r, const Projection& p,
                                Vector3 forward, bool keepShade) {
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
  const uint32_t first = slotBase_[owner];
  const size_t n = std::min<size_t>(mesh.triangleCount(), slotBase_[owner + 1] - first);

  // Every corner once: to camera space and, where it can be drawn, to the screen.
  const size_t corners = mesh.corners.size();  // cornerCam_ holds the largest mesh's
  const float halfW = p.screen.x * 0.5f, halfH = p.screen.y * 0.5f;
  for (size_t k = 0; k < corners; ++k) {
    const MeshVertex& lp = mesh.corners[k];
    // co + cax * x + cay * y + caz * z, written out: stored field by field, the way a whole
    // Vector3 copy is not.
    const float x = co.x + cax.x * lp.x + cay.x * lp.y + caz.x * lp.z;
    const float y = co.y + cax.y * lp.x + cay.y * lp.y + caz.y * lp.z;
    const float z = co.z + cax.z * lp.x + cay.z * lp.y + caz.z * lp.z;
    Vector3& v = cornerCam_[k];
    v.x = x;
    v.y = y;
    v.z = z;
    if (!p.orthographic && z < p.nearClip) continue;  // every face on it is clipped
    const float s = p.orthographic ? p.pixelsPerUnit : p.focal / z;
    SDL_FPoint& screen = cornerScreen_[k];
    screen.x = halfW + x * s;
    screen.y = halfH - y * s;
  }
  // A face's shade depends on its normal, its colour and the light, not on the view: kept per
  // slot while the renderer stands as it stood.
  if (!keepShade) std::fill(slotShaded_.begin() + first, slotShaded_.begin() + first + n, 0);
  const uint32_t* cornerOf = mesh.cornerOf.data();
  for (size_t i = 0; i < n; ++i) {
    const MeshVertex& ln = mesh.normals[i];
    const Vector3 nw = cx * ln.x + cy * ln.y + cz * ln.z;
    if (p.orthographic && Dot(nw, forward) >= 0) continue;  // facing away
    const uint32_t ia = cornerOf[i * 3], ib = cornerOf[i * 3 + 1], ic = cornerOf[i * 3 + 2];
    const Vector3 &a = cornerCam_[ia], &b = cornerCam_[ib], &c = cornerCam_[ic];
    if (!p.orthographic) {
      const Vector3 cn = p.inverseRotation * nw;
      if (Dot(cn, a) >= 0) continue;
      if (a.z < p.nearClip || b.z < p.nearClip || c.z < p.nearClip) continue;
    }
    if (a.z > p.farClip && b.z > p.farClip && c.z > p.farClip) continue;
    const SDL_FPoint sa = cornerScreen_[ia], sb = cornerScreen_[ib], sc = cornerScreen_[ic];
    const float w = p.screen.x, h = p.screen.y;
    // Wholly off one side of the screen: nothing to rasterise.
    if ((sa.x < 0 && sb.x < 0 && sc.x < 0) || (sa.x > w && sb.x > w && sc.x > w) ||
        (sa.y < 0 && sb.y < 0 && sc.y < 0) || (sa.y > h && sb.y > h && sc.y > h))
      continue;
    // Far first by each triangle's farthest corner. By the centre instead, a floor's big
    // faces would come after the things standing at the back of it, and a mattress after
    // the blanket on it; the farthest corner puts both first, and still lets a neck's front
    // go under the torso it enters.
    const float depth = std::max({a.z, b.z, c.z});
    if (!std::isfinite(depth)) continue;  // a broken transform: skip it, keep the order sound
    const uint32_t slot = first + static_cast<uint32_t>(i);
    if (!slotShaded_[slot]) {
      const float len = Length(nw);
      const float lambert = len > 0 ? std::max(0.0f, Dot(nw, toLight) / len) : 0.0f;
      const float shade = ambient + (1 - ambient) * lambert;
      slotColor_[slot] = SDL_Color{ToByte(base.r * shade), ToByte(base.g * shade),
                                   ToByte(base.b * shade), ToByte(base.a)};
      slotShaded_[slot] = 1;
    }
    const SDL_Color color = slotColor_[slot];
    emitTo_->push_back(MakeKey(ground_, depth, slot));
    raw_[slot] = Corners{sa, sb, sc, color};
  }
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
