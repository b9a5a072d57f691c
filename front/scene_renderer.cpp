#include "front/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/scene.h"
#include "front/meshes.h"

// The per-triangle step is called from two loops; it belongs inside both.
#if defined(__GNUC__)
#define VZ_INLINE __attribute__((always_inline))
#else
#define VZ_INLINE
#endif

namespace vz::front {
namespace {

// lround(clamp(v, 0, 1) * 255) without the library call (it is most of a face's shading): the
// fraction of a non-negative float is exact, so comparing it with a half rounds as lround does.
uint8_t ToByte(float v) {
  const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  if (!(x >= 0.0f)) return 0;  // NaN: black, as lround's out-of-range result gave
  const int whole = static_cast<int>(x);
  return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f));
}

void CollectFrom(GameObject& go, std::vector<MeshRenderer*>& out) {
  if (!go.activeInHierarchy()) return;
  for (const auto& c : go.components())
    if (auto* r = ComponentCast<MeshRenderer>(c.get()); r && r->enabled()) out.push_back(r);
  Transform& t = go.transform();
  for (size_t i = 0; i < t.childCount(); ++i) CollectFrom(t.GetChild(i).gameObject(), out);
}

// Every corner of `mesh` under the affine map m (origin, then the images of x, y and z) and an
// orthographic scale to the screen: x, y in pixels (side by side in `screen`), z the depth, and a
// bit per side of the view the corner lies beyond (left, right, top, bottom, far). Returns the
// bits all corners share.
// In blocks of kLanes (the arrays are padded to whole blocks), written so the compiler makes
// each block a few vector operations; the arithmetic is the scalar one, term by term.
uint8_t ProjectOrthographic(const Mesh& mesh, size_t corners, std::array<float, 12> m, float s,
                            float halfW, float halfH, float w, float h, float farClip,
                            float* __restrict screen, float* __restrict sz,
                            uint8_t* __restrict code) {
  const float* __restrict lx = mesh.cornerX.data();
  const float* __restrict ly = mesh.cornerY.data();
  const float* __restrict lz = mesh.cornerZ.data();
  const float ox = m[0], oy = m[1], oz = m[2], xx = m[3], xy = m[4], xz = m[5], yx = m[6],
              yy = m[7], yz = m[8], zx = m[9], zy = m[10], zz = m[11];
  for (size_t k0 = 0; k0 < corners; k0 += kLanes) {
    for (size_t l = 0; l < kLanes; ++l) {
      const size_t k = k0 + l;
      const float x = ox + xx * lx[k] + yx * ly[k] + zx * lz[k];
      const float y = oy + xy * lx[k] + yy * ly[k] + zy * lz[k];
      const float z = oz + xz * lx[k] + yz * ly[k] + zz * lz[k];
      const float px = halfW + x * s, py = halfH - y * s;
      screen[2 * k] = px;
      screen[2 * k + 1] = py;
      sz[k] = z;
      code[k] = static_cast<uint8_t>((px < 0) | (px > w) << 1 | (py < 0) << 2 | (py > h) << 3 |
                                     (z > farClip) << 4);
    }
  }
  uint8_t all = 0x1f;
  for (size_t k = 0; k < corners; ++k) all &= code[k];
  return all;
}

// Each face's normal under the cofactor map c (images of x, y and z) dotted with `forward`:
// negative where the face turns towards an orthographic camera. Blocks as above.
void FacingDots(const Mesh& mesh, size_t n, std::array<float, 9> c, Vector3 forward,
                float* __restrict dot) {
  const float* __restrict nx = mesh.normalX.data();
  const float* __restrict ny = mesh.normalY.data();
  const float* __restrict nz = mesh.normalZ.data();
  const float xx = c[0], xy = c[1], xz = c[2], yx = c[3], yy = c[4], yz = c[5], zx = c[6],
              zy = c[7], zz = c[8], fx = forward.x, fy = forward.y, fz = forward.z;
  for (size_t i0 = 0; i0 < n; i0 += kLanes) {
    for (size_t l = 0; l < kLanes; ++l) {
      const size_t i = i0 + l;
      const float wx = xx * nx[i] + yx * ny[i] + zx * nz[i];
      const float wy = xy * nx[i] + yy * ny[i] + zy * nz[i];
      const float wz = xz * nx[i] + yz * ny[i] + zz * nz[i];
      dot[i] = wx * fx + wy * fy + wz * fz;
    }
  }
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
  emitted_ = 0;
  order_.clear();
  sorted_.clear();
}

void SceneRenderer::Gather() {
  sorted_.resize(order_.size() * 3);
  SDL_Vertex* out = sorted_.data();
  const float* xy = cornerXY_.data();
  const SlotTriangle* slots = slotTriangle_.data();
  for (const Key k : order_) {
    const SlotTriangle& t = slots[SlotOf(k)];
    const float *a = xy + 2 * size_t{t.corner[0]}, *b = xy + 2 * size_t{t.corner[1]},
                *c = xy + 2 * size_t{t.corner[2]};
    out[0] = SDL_Vertex{{a[0], a[1]}, t.color, {0, 0}};
    out[1] = SDL_Vertex{{b[0], b[1]}, t.color, {0, 0}};
    out[2] = SDL_Vertex{{c[0], c[1]}, t.color, {0, 0}};
    out += 3;
  }
}

void SceneRenderer::Order(bool sameSlots) {
  const Key* keys = keys_.data();
  const Key* keysEnd = keys + emitted_;
  if (!sameSlots || order_.empty()) {
    order_.assign(keys, keysEnd);
    std::sort(order_.begin(), order_.end());
    return;
  }
  // Last frame's order of the triangles still drawn, with their new keys...
  constexpr Key kNone = ~Key{0};
  std::fill(slotKey_.begin(), slotKey_.end(), kNone);
  for (const Key* k = keys; k != keysEnd; ++k) slotKey_[SlotOf(*k)] = *k;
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
  for (const Key* k = keys; k != keysEnd; ++k)
    if (slotKey_[SlotOf(*k)] == *k) fresh_.push_back(*k);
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
  if (order_.capacity() < most) {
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
    keys_.resize(most);
    // Each renderer's corners and each slot's three of them.
    cornerBase_.resize(n + 1);
    size_t cornerCount = 0;
    for (size_t i = 0; i < n; ++i) {
      cornerBase_[i] = static_cast<uint32_t>(cornerCount);
      cornerCount += PaddedToLanes(UnitMesh(MeshKindOf(placements_[i].mesh)).corners.size());
    }
    cornerBase_[n] = static_cast<uint32_t>(cornerCount);
    cornerXY_.resize(2 * cornerCount);
    cornerZ_.resize(cornerCount);
    cornerCode_.resize(cornerCount);
    slotTriangle_.assign(most, SlotTriangle{});
    for (size_t i = 0; i < n; ++i) {
      const Mesh& mesh = UnitMesh(MeshKindOf(placements_[i].mesh));
      for (size_t t = 0; t < size_t{slotBase_[i + 1] - slotBase_[i]}; ++t)
        for (size_t j = 0; j < 3; ++j)
          slotTriangle_[slotBase_[i] + t].corner[j] = cornerBase_[i] + mesh.cornerOf[3 * t + j];
    }
    slotShaded_.assign(most, 0);
    slotKey_.resize(most);
    slotMoved_.resize(most);
    if (cornerCam_.empty()) {
      size_t corners = 0, triangles = 0;
      for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        const Mesh& mesh = UnitMesh(static_cast<MeshKind>(k));
        corners = std::max(corners, mesh.corners.size());
        triangles = std::max(triangles, mesh.triangleCount());
      }
      cornerCam_.resize(corners);
      facingDot_.resize(PaddedToLanes(triangles));
      facing_.resize(triangles);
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
    Key* out = keys_.data();
    for (size_t i = 0; i < n; ++i)
      out = AddRenderer(static_cast<uint32_t>(i), placements_[i], p, forward,
                        sameSlots && sameLight && last_[i] == placements_[i], out);
    emitted_ = static_cast<size_t>(out - keys_.data());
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
    // The moved ones' keys, their corners to their slots.
    Key* out = keys_.data();
    for (uint32_t i : movedList_) out = AddRenderer(i, placements_[i], p, forward, false, out);
    emitted_ = static_cast<size_t>(out - keys_.data());
    std::sort(keys_.data(), out);
    order_.clear();
    std::merge(merged_.begin(), merged_.end(), keys_.data(), out, std::back_inserter(order_));
    Gather();
  } else {
    reused_ = order_.size();  // nothing moved: the last frame's triangles as they are
  }
  last_.swap(placements_);
  view_ = view;
  cached_ = true;
}

void SceneRenderer::Shade(uint32_t slot, Vector3 nw, Color base) {
  const float len = Length(nw);
  const float lambert = len > 0 ? std::max(0.0f, Dot(nw, -lightDirection) / len) : 0.0f;
  const float shade = ambient + (1 - ambient) * lambert;
  slotTriangle_[slot].color = SDL_Color{ToByte(base.r * shade), ToByte(base.g * shade),
                               ToByte(base.b * shade), ToByte(base.a)};
  slotShaded_[slot] = 1;
}

SceneRenderer::Key* SceneRenderer::AddRenderer(uint32_t owner, const Placement& r,
                                               const Projection& p, Vector3 forward,
                                               bool keepShade, Key* out) {
  const Mesh& mesh = UnitMesh(MeshKindOf(r.mesh));
  const Vector3 o = r.o, ax = r.ax, ay = r.ay, az = r.az;
  // Cofactor matrix: (M a) x (M b) = cof(M) (a x b), so local face normals map exactly,
  // mirrored scales included.
  const Vector3 cx = Cross(ay, az), cy = Cross(az, ax), cz = Cross(ax, ay);
  const Color base = r.color;

  // Camera-space image of the object's axes: for the orthographic view everything after
  // this is affine, nine multiply-adds a vertex.
  const Vector3 co = p.CameraSpace(o);
  const Vector3 cax = p.inverseRotation * ax, cay = p.inverseRotation * ay,
                caz = p.inverseRotation * az;

  const bool ground = r.mesh == PrimitiveType::Plane;
  const uint32_t first = slotBase_[owner];
  const size_t n = std::min<size_t>(mesh.triangleCount(), slotBase_[owner + 1] - first);

  // A face's shade depends on its normal, its colour and the light, not on the view: kept per
  // slot while the renderer stands as it stood.
  if (!keepShade) std::fill(slotShaded_.begin() + first, slotShaded_.begin() + first + n, 0);
  const size_t corners = mesh.corners.size();  // the scratch holds the largest mesh's
  const float halfW = p.screen.x * 0.5f, halfH = p.screen.y * 0.5f;
  const uint32_t cornerFirst = cornerBase_[owner];
  float* xy = cornerXY_.data() + 2 * size_t{cornerFirst};
  float* sz = cornerZ_.data() + cornerFirst;
  uint8_t* code = cornerCode_.data() + cornerFirst;
  const MeshVertex* normals = mesh.normals.data();
  const uint32_t* cornerOf = mesh.cornerOf.data();
  const char* shaded = slotShaded_.data() + first;
  // Triangle i of the mesh is drawn: its key, and its shade at its slot.
  auto emit = [&](size_t i, float depth) VZ_INLINE {
    const uint32_t slot = first + static_cast<uint32_t>(i);
    if (!shaded[i]) {
      const MeshVertex& ln = normals[i];
      Shade(slot, cx * ln.x + cy * ln.y + cz * ln.z, base);
    }
    *out++ = MakeKey(ground, depth, slot);
  };

  if (p.orthographic) {
    // Everything here is affine: the corners are one map of many points, with no branch, and
    // each gets a bit per side of the view it lies beyond (left, right, top, bottom, far); a
    // triangle whose three corners share a bit is wholly outside.
    const uint8_t outside = ProjectOrthographic(
        mesh, corners, {co.x, co.y, co.z, cax.x, cax.y, cax.z, cay.x, cay.y, cay.z, caz.x, caz.y,
                        caz.z},
        p.pixelsPerUnit, halfW, halfH, p.screen.x, p.screen.y, p.farClip, xy, sz, code);
    if (outside) return out;  // every triangle lies beyond one side
    // Facing the camera: the normal's image dotted with the view, for every face at once, then
    // the facing ones listed without a branch (which way a face turns is a coin toss).
    FacingDots(mesh, n, {cx.x, cx.y, cx.z, cy.x, cy.y, cy.z, cz.x, cz.y, cz.z}, forward,
               facingDot_.data());
    const float* dot = facingDot_.data();
    uint32_t* facing = facing_.data();
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
      facing[m] = static_cast<uint32_t>(i);
      m += !(dot[i] >= 0);
    }
    for (size_t j = 0; j < m; ++j) {
      const size_t i = facing[j];
      const uint32_t ia = cornerOf[i * 3], ib = cornerOf[i * 3 + 1], ic = cornerOf[i * 3 + 2];
      if (code[ia] & code[ib] & code[ic]) continue;
      // Far first by the farthest corner (see below).
      const float depth = std::max({sz[ia], sz[ib], sz[ic]});
      if (!std::isfinite(depth)) continue;
      emit(i, depth);
    }
    return out;
  }

  // Perspective: every corner once, to camera space and, where it can be drawn, to the screen.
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
    if (z < p.nearClip) continue;  // every face on it is clipped
    const float s = p.focal / z;
    xy[2 * k] = halfW + x * s;
    xy[2 * k + 1] = halfH - y * s;
  }
  for (size_t i = 0; i < n; ++i) {
    const MeshVertex& ln = normals[i];
    const Vector3 nw = cx * ln.x + cy * ln.y + cz * ln.z;
    const uint32_t ia = cornerOf[i * 3], ib = cornerOf[i * 3 + 1], ic = cornerOf[i * 3 + 2];
    const Vector3 &a = cornerCam_[ia], &b = cornerCam_[ib], &c = cornerCam_[ic];
    const Vector3 cn = p.inverseRotation * nw;
    if (Dot(cn, a) >= 0) continue;  // facing away
    if (a.z < p.nearClip || b.z < p.nearClip || c.z < p.nearClip) continue;
    if (a.z > p.farClip && b.z > p.farClip && c.z > p.farClip) continue;
    const float w = p.screen.x, h = p.screen.y;
    // Wholly off one side of the screen: nothing to rasterise.
    const float *sa = xy + 2 * ia, *sb = xy + 2 * ib, *sc = xy + 2 * ic;  // x, y
    if ((sa[0] < 0 && sb[0] < 0 && sc[0] < 0) || (sa[0] > w && sb[0] > w && sc[0] > w) ||
        (sa[1] < 0 && sb[1] < 0 && sc[1] < 0) || (sa[1] > h && sb[1] > h && sc[1] > h))
      continue;
    // Far first by each triangle's farthest corner. By the centre instead, a floor's big
    // faces would come after the things standing at the back of it, and a mattress after
    // the blanket on it; the farthest corner puts both first, and still lets a neck's front
    // go under the torso it enters.
    const float depth = std::max({a.z, b.z, c.z});
    if (!std::isfinite(depth)) continue;  // a broken transform: skip it, keep the order sound
    emit(i, depth);
  }
  return out;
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
