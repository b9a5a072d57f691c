// Render model logic: camera projection (shared with the window), box ray casts,
// animator parameters, the floor-polygon navigation agent and audio state.
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/world.h"

namespace vz {

// The first call copies sharedMaterial, or a default Material if there is none, and points
// sharedMaterial at the copy, so changes made here don't reach other renderers that shared the old
// one. Later calls return the same copy.
Material& MeshRenderer::material() {
  if (!ownMaterial_) {
    ownMaterial_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
    sharedMaterial = ownMaterial_;
  }
  return *ownMaterial_;
}

// ------------------------------------------------------------ Camera

namespace {
// Cotangent of half the vertical angle: 60 degrees gives 1 / tan(30) = 1.73. An angle whose
// tangent is zero or negative gets 1e6 instead of a division by zero or a flipped picture.
float FocalScale(const Camera& c) {
  float half = c.fieldOfView * 0.5f * Mathf::Deg2Rad;
  float t = std::tan(half);
  return t > 1e-6f ? 1.0f / t : 1e6f;
}
}  // namespace

namespace {

// One point through a camera whose pose (inverse rotation, position) is already read.
Vector3 ProjectThrough(const Camera& cam, const Quaternion& inverse, Vector3 position, Vector2 s,
                Vector3 world) {
  Vector3 c = inverse * (world - position);
  float hh = s.y * 0.5f;
  if (cam.orthographic) {
    // Pixels per world unit. With a 1000 pixel high screen and orthographicSize 5, k is 500 / 5 =
    // 100, so a point one unit above the centre lands at y = 400.
    float k = cam.orthographicSize > 1e-9f ? hh / cam.orthographicSize : 0;
    return {s.x * 0.5f + c.x * k, hh - c.y * k, c.z};
  }
  // Only the divisor is kept away from zero. The returned z is the real c.z, so a caller can tell
  // by its sign that a point lies behind the camera, where x and y come out mirrored.
  float z = std::fabs(c.z) > 1e-9f ? c.z : 1e-9f;
  float f = FocalScale(cam) * hh;
  return {s.x * 0.5f + c.x / z * f, hh - c.y / z * f, c.z};
}

}  // namespace

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = transform();
  return ProjectThrough(*this, t.rotation().Inverse(), t.position(), Input::screenSize(), world);
}

Camera::ScreenPose Camera::Pose() const {
  const Transform& t = transform();
  return {t.rotation().Inverse(), t.position(), Input::screenSize()};
}

Vector3 Camera::Project(const ScreenPose& pose, Vector3 world) const {
  return ProjectThrough(*this, pose.inverse, pose.position, pose.screen, world);
}

void Camera::WorldToScreenPoints(std::span<const Vector3> world, std::span<Vector3> out) const {
  const Transform& t = transform();
  const Quaternion inverse = t.rotation().Inverse();
  const Vector3 position = t.position();
  const Vector2 s = Input::screenSize();
  // The shorter span decides; entries of out beyond it keep their old values.
  const size_t n = std::min(world.size(), out.size());
  for (size_t i = 0; i < n; ++i) out[i] = ProjectThrough(*this, inverse, position, s, world[i]);
}

// Undoes the projection at depth nearClipPlane. The ray starts on the near plane, not at the
// camera, so distances measured along it count from there.
Ray Camera::ScreenPointToRay(Vector2 p) const {
  const Transform& t = transform();
  Quaternion r = t.rotation();
  Vector2 s = Input::screenSize();
  float hh = s.y * 0.5f;
  if (orthographic) {
    float k = hh > 0 ? orthographicSize / hh : 0;
    Vector3 local{(p.x - s.x * 0.5f) * k, (hh - p.y) * k, nearClipPlane};
    return {t.position() + r * local, Normalized(r * Vector3{0, 0, 1})};
  }
  float f = FocalScale(*this) * hh;
  // z is 1, so scaling d by a depth gives the point at exactly that depth. It must stay
  // unnormalized for the origin below; only the direction is normalized.
  Vector3 d{(p.x - s.x * 0.5f) / f, (hh - p.y) / f, 1};
  Vector3 world = Normalized(r * d);
  return {t.position() + r * (d * nearClipPlane), world};
}

// Inverse of WorldToScreenPoint: p.z is the depth along forward. In perspective the sideways
// offset grows with that depth; in orthographic view it does not depend on it.
Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
  const Transform& t = transform();
  Vector2 s = Input::screenSize();
  float hh = s.y * 0.5f;
  Vector3 local;
  if (orthographic) {
    float k = hh > 0 ? orthographicSize / hh : 0;
    local = {(p.x - s.x * 0.5f) * k, (hh - p.y) * k, p.z};
  } else {
    float f = FocalScale(*this) * hh;
    local = {(p.x - s.x * 0.5f) / f * p.z, (hh - p.y) / f * p.z, p.z};
  }
  return t.position() + t.rotation() * local;
}

Camera* Camera::main() {
  auto* w = detail::WorldOrNull();
  if (!w) return nullptr;
  // Game code asks every frame; a still valid answer saves walking the whole tree.
  if (Camera* c = w->mainCamera.Get();
      c && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera"))
    return c;
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  auto visit = [&](GameObject& g) {
    if (!g.activeInHierarchy()) return true;
    if (auto* c = g.GetComponent<Camera>(); c && c->enabled()) {
      if (!any) any = c;
      if (g.CompareTag("MainCamera")) {
        tagged = c;
        return false;
      }
    }
    return true;
  };
  w->ForEachObject(visit);
  // Only a tagged camera is remembered, because the early return above accepts no other. While
  // there is none, each call walks the objects again.
  if (tagged) w->mainCamera = tagged;
  return tagged ? tagged : any;
}

// ------------------------------------------------------------ Physics

namespace Physics {
// Slab test of the ray against each box in the collider's local space. out is written only on a
// hit, and a hit at exactly maxDistance counts.
bool Raycast(const Ray& ray, RaycastHit& out, float maxDistance) {
  auto* w = detail::WorldOrNull();
  if (!w) return false;
  Vector3 dir = Normalized(ray.direction);
  if (Length(dir) < 0.5f) return false;
  bool hit = false;
  // Shrinks to the nearest hit so far, so farther boxes drop out. Of two at equal distance, the
  // one visited later wins.
  float best = maxDistance;
  auto visit = [&](GameObject& g) {
    if (!g.activeInHierarchy()) return true;
    for (const auto& comp : g.components()) {
      auto* col = dynamic_cast<Collider*>(comp.get());
      if (!col || !col->enabled()) continue;
      const Transform& t = g.transform();
      // In local space the box is aligned to the axes, however the object is turned or scaled. d
      // is deliberately not normalized again, so t stays a world distance.
      Vector3 o = t.InverseTransformPoint(ray.origin);
      Vector3 d = t.InverseTransformPoint(ray.origin + dir) - o;  // same parameter as the world ray
      Vector3 lo = col->center - col->size * 0.5f, hi = col->center + col->size * 0.5f;
      float tnear = -std::numeric_limits<float>::infinity(),
            tfar = std::numeric_limits<float>::infinity();
      bool miss = false;
      const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z},
                  his[3] = {hi.x, hi.y, hi.z};
      for (int a = 0; a < 3 && !miss; ++a) {
        // Parallel to this pair of faces: dividing would blow up, so the ray misses unless its
        // origin lies between them.
        if (std::fabs(ds[a]) < 1e-12f) {
          if (os[a] < los[a] || os[a] > his[a]) miss = true;
          continue;
        }
        // Where the ray enters and leaves this slab. From z = -3 along +Z to a unit box at the
        // origin, t1 = (-0.5 + 3) / 1 = 2.5 and t2 = 3.5, so the hit distance is 2.5.
        float t1 = (los[a] - os[a]) / ds[a], t2 = (his[a] - os[a]) / ds[a];
        if (t1 > t2) std::swap(t1, t2);
        tnear = std::max(tnear, t1);
        tfar = std::min(tfar, t2);
        if (tnear > tfar) miss = true;
      }
      // A ray starting inside a box does not hit it, as in the phone engine.
      if (miss || tnear < 0 || tnear > best) continue;
      best = tnear;
      hit = true;
      out.collider = col;
      out.distance = tnear;
      out.point = ray.origin + dir * tnear;
    }
    return true;
  };
  w->ForEachObject(visit);
  return hit;
}
}  // namespace Physics

// ------------------------------------------------------------ Animator, Animation

void Animator::SetBool(std::string_view name, bool v) {
  // Bools, integers, floats and triggers share one map of floats, so a name means the same
  // parameter whichever setter or getter is used.
  SetFloat(name, v ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
  return GetFloat(name) != 0;
}
void Animator::SetInteger(std::string_view name, int v) {
  SetFloat(name, static_cast<float>(v));
}
int Animator::GetInteger(std::string_view name) const {
  float v = GetFloat(name);  // saturates: an out-of-range float never wraps
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0f) return INT32_MIN;
  // 2147483648 is the bound because INT32_MAX itself has no exact float; casting a float from
  // there up would be undefined. Values in range are cut towards zero: 2.9 gives 2.
  if (v >= 2147483648.0f) return INT32_MAX;
  return static_cast<int>(v);
}
void Animator::SetFloat(std::string_view name, float v) {
  auto it = params_.find(name);
  if (it == params_.end())
    params_.emplace(std::string(name), v);
  else
    it->second = v;
}
float Animator::GetFloat(std::string_view name) const {
  auto it = params_.find(name);
  return it == params_.end() ? 0.0f : it->second;
}
void Animator::SetTrigger(std::string_view name) {
  SetFloat(name, 1);
}
// Reading does not clear the trigger; it stays set until ResetTrigger or another setter changes
// it.
bool Animator::GetTrigger(std::string_view name) const {
  return GetBool(name);
}
void Animator::ResetTrigger(std::string_view name) {
  SetFloat(name, 0);
}

void Animation::Play(std::string_view clip) {
  current.assign(clip);
  isPlaying = !current.empty();
}

// ------------------------------------------------------------ NavMeshAgent

namespace {
float Cross2(Vector2 a, Vector2 b) {
  return a.x * b.y - a.y * b.x;
}

Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float l2 = Dot(ab, ab);
  // Two equal corners make a segment of length zero; t is then 0 and the result is a, with no
  // division by zero.
  float t = l2 > 0 ? Mathf::Clamp01(Dot(p - a, ab) / l2) : 0;
  return a + ab * t;
}

// Even-odd test: each edge crossed by a ray from p towards +X flips the answer. Points within 1e-4
// of an edge count as inside, which lets paths run along walls and through corners.
bool Inside(const std::vector<Vector2>& poly, Vector2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vector2 &a = poly[i], &b = poly[j];
    if (Distance(ClosestOnSegment(p, a, b), p) < 1e-4f) return true;  // on the boundary
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Strict crossing of two segments (touching at an end or a vertex does not count).
bool Crosses(Vector2 p, Vector2 q, Vector2 a, Vector2 b) {
  const float eps = 1e-6f;
  float d1 = Cross2(q - p, a - p), d2 = Cross2(q - p, b - p);
  float d3 = Cross2(b - a, p - a), d4 = Cross2(b - a, q - a);
  return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
         ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

bool Visible(const std::vector<Vector2>& poly, Vector2 p, Vector2 q) {
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if (Crosses(p, q, poly[j], poly[i])) return false;
  // A line between two corners can leave the floor without strictly crossing an edge, as across
  // the mouth of a notch. Sampling three points along it catches that.
  for (float t : {0.25f, 0.5f, 0.75f})
    if (!Inside(poly, p + (q - p) * t)) return false;
  return true;
}
}  // namespace

bool NavMeshAgent::OnFloor(Vector2 p) const {
  return floor.size() < 3 || Inside(floor, p);
}

// Fewer than 3 corners count as open ground, so p comes back unchanged. Otherwise the nearest
// point over all edges is taken.
Vector2 NavMeshAgent::NearestOnFloor(Vector2 p) const {
  if (floor.size() < 3 || Inside(floor, p)) return p;
  Vector2 best = floor[0];
  float bd = std::numeric_limits<float>::infinity();
  for (size_t i = 0, j = floor.size() - 1; i < floor.size(); j = i++) {
    Vector2 c = ClosestOnSegment(p, floor[j], floor[i]);
    float d = Distance(c, p);
    if (d < bd) {
      bd = d;
      best = c;
    }
  }
  return best;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!floor.empty() && floor.size() < 3)
    Debug::LogError("NavMeshAgent on '" + gameObject().Path() +
                    "': floor needs at least 3 corners");
  Vector3 pos = transform().position();
  Vector2 start{pos.x, pos.z};
  Vector2 goal = NearestOnFloor({target.x, target.z});
  // The walk is flat: the agent keeps its own height and target.y is ignored. The destination is
  // set even when the search below finds no way.
  destination_ = {goal.x, pos.y, goal.y};
  path_.clear();
  if (floor.size() < 3) {
    path_.push_back(goal);
    return true;
  }
  Vector2 from = NearestOnFloor(start);
  if (from != start) path_.push_back(from);  // step back onto the floor first
  if (Visible(floor, from, goal)) {
    path_.push_back(goal);
    return true;
  }
  // Shortest way round the corners: Dijkstra over from, the polygon's corners and goal.
  const size_t n = floor.size() + 2;
  // Node 0 is from, node n - 1 is goal, and node i between them is floor[i - 1]. With 6 corners n
  // is 8, so goal is node 7 and node 3 is floor[2].
  auto node = [&](size_t i) { return i == 0 ? from : i == n - 1 ? goal : floor[i - 1]; };
  // Must run before sees, which reads cornerSight_ by the current floor's corner count.
  CacheCornerSight();
  const size_t m = floor.size();
  auto sees = [&](size_t u, size_t v) {
    if (u == 0 || v == 0 || u == n - 1 || v == n - 1) return Visible(floor, node(u), node(v));
    return cornerSight_[(u - 1) * m + (v - 1)] != 0;
  };
  dist_.assign(n, std::numeric_limits<float>::infinity());
  prev_.assign(n, n);
  done_.assign(n, 0);
  dist_[0] = 0;
  for (size_t it = 0; it < n; ++it) {
    size_t u = n;
    for (size_t i = 0; i < n; ++i)
      if (!done_[i] && (u == n || dist_[i] < dist_[u])) u = i;
    // The nearest open node is at infinity, so what is left can't be reached from here.
    if (u == n || !std::isfinite(dist_[u])) break;
    done_[u] = 1;
    // The goal's distance is final once it is picked; further nodes can't shorten it.
    if (u == n - 1) break;
    for (size_t v = 0; v < n; ++v) {
      if (done_[v] || v == u) continue;
      if (!sees(u, v)) continue;
      float d = dist_[u] + Distance(node(u), node(v));
      if (d < dist_[v]) {
        dist_[v] = d;
        prev_[v] = u;
      }
    }
  }
  if (!std::isfinite(dist_[n - 1])) {
    Debug::LogError("NavMeshAgent on '" + gameObject().Path() + "': no way to the destination");
    path_.clear();
    return false;
  }
  reversed_.clear();
  // Follows prev_ back from goal and stops before node 0, because from is already in path_ or is
  // where the agent stands. The list is then appended in reverse.
  for (size_t v = n - 1; v != 0; v = prev_[v]) reversed_.push_back(node(v));
  path_.insert(path_.end(), reversed_.rbegin(), reversed_.rend());
  return true;
}

// Measured from the transform's present position, so it shrinks as Update moves the agent.
float NavMeshAgent::remainingDistance() const {
  if (path_.empty()) return 0;
  Vector3 pos = transform().position();
  Vector2 cur{pos.x, pos.z};
  float d = 0;
  for (const Vector2& c : path_) {
    d += Distance(cur, c);
    cur = c;
  }
  return d;
}

void NavMeshAgent::ResetPath() {
  path_.clear();
  velocity_ = {};
}

void NavMeshAgent::Warp(Vector3 position) {
  transform().SetPosition(position);
  ResetPath();
}

void NavMeshAgent::CacheCornerSight() {
  if (sightFloor_ == floor) return;
  sightFloor_ = floor;
  // Every load of a room lays the same floor again: the sight of the last few floors is kept
  // (per thread), since testing every pair of corners costs more than the rest of the load.
  struct Seen {
    std::vector<Vector2> floor;
    std::vector<char> sight;
  };
  // Shared by all agents on this thread. A floor matches only when its corners are equal and in
  // the same order.
  static thread_local std::vector<Seen> seen;
  constexpr size_t kKept = 8;
  for (const Seen& s : seen)
    if (s.floor == floor) {
      cornerSight_ = s.sight;
      return;
    }
  const size_t m = floor.size();
  cornerSight_.assign(m * m, 0);
  // Row i, column j is at i * m + j: with 4 corners, the pair 1 and 2 is at 6. The diagonal stays
  // 0.
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < m; ++j)
      if (i != j) cornerSight_[i * m + j] = Visible(floor, floor[i], floor[j]) ? 1 : 0;
  // Drops the floor stored longest ago, not the one used least recently.
  if (seen.size() >= kKept) seen.erase(seen.begin());
  seen.push_back({floor, cornerSight_});
}

void NavMeshAgent::Start() {
  if (floor.size() >= 3) CacheCornerSight();
  const size_t n = floor.size() + 2;
  path_.reserve(n + 1);
  dist_.reserve(n);
  prev_.reserve(n);
  done_.reserve(n);
  reversed_.reserve(n);
}

void NavMeshAgent::Update() {
  // Cleared first, so each early return below reports an agent standing still.
  velocity_ = {};
  if (isStopped || path_.empty()) return;
  // The path is kept here, so hasPath() stays true for an agent waiting within its stopping
  // distance.
  if (remainingDistance() <= stoppingDistance && stoppingDistance > 0) return;
  float dt = Time::deltaTime();
  if (dt <= 0) return;
  float step = speed * dt;
  Vector3 pos = transform().position();
  Vector2 cur{pos.x, pos.z};
  Vector2 start = cur;
  while (step > 0 && !path_.empty()) {
    float left = remainingDistance() - stoppingDistance;
    Vector2 next = path_.front();
    float d = Distance(cur, next);
    // With 1.2 left to walk, stoppingDistance 1 and a step of 0.5, only 0.2 is walked.
    float go = std::min(step, stoppingDistance > 0 ? std::max(0.0f, left) : step);
    if (go <= 0) break;
    // Corner reached: the rest of the step goes on to the next one, so a step of 0.5 with the
    // corner 0.2 away leaves 0.3. A corner at distance 0 also ends here, so go / d never divides
    // by zero.
    if (d <= go) {
      cur = next;
      step -= d;
      path_.erase(path_.begin());
    } else {
      cur = cur + (next - cur) * (go / d);
      step = 0;
    }
    // Must happen inside the loop, since remainingDistance() reads the transform on the next pass.
    transform().SetPosition({cur.x, pos.y, cur.y});
  }
  Vector2 moved = cur - start;
  velocity_ = {moved.x / dt, 0, moved.y / dt};
  if (updateRotation && Length(moved) > 1e-6f) {
    // The Vector2's y holds Z, so walking along +Z gives 0 degrees and along +X gives 90.
    float yaw = std::atan2(moved.x, moved.y) * Mathf::Rad2Deg;
    if (angularSpeed > 0) {
      // The shorter way round, at most angularSpeed this frame.
      const float current = transform().rotation().eulerAngles().y;
      // Brings the difference into -180..180. From 170 to -170 the raw -340 becomes 20; with a
      // turn of 5 the new yaw is 175.
      const float diff = std::remainder(yaw - current, 360.0f);
      const float turn = angularSpeed * dt;
      yaw = std::fabs(diff) <= turn ? yaw : current + (diff > 0 ? turn : -turn);
    }
    transform().SetRotation(Quaternion::Euler(0, yaw, 0));
  }
}

// ------------------------------------------------------------ AudioSource

namespace {
AudioSource::Backend& AudioBackend() {
  static AudioSource::Backend b;
  return b;
}
// Exceptions from the backend are reported and stop here. The destructor also calls this, and one
// escaping from there would end the program.
void Emit(AudioSource& s, AudioSource::Event e, std::string_view clip) {
  auto& b = AudioBackend();
  if (!b) return;
  try {
    b(s, e, clip);
  } catch (...) {
    detail::ReportException("the audio backend");
  }
}
}  // namespace

void AudioSource::SetBackend(Backend backend) {
  AudioBackend() = std::move(backend);
}

void AudioSource::SetVolume(float v) {
  // NaN becomes 0 before the clamp. The field is set before Emit, so the backend already reads the
  // new volume.
  volume_ = Mathf::Clamp01(std::isnan(v) ? 0.0f : v);
  Emit(*this, Event::Volume, clip);
}

void AudioSource::Play() {
  playing_ = true;
  Emit(*this, Event::Play, clip);
}

void AudioSource::Stop() {
  // Sends Stop only for a clip that is playing, so neither a second call nor one after
  // NotifyFinished() reaches the backend.
  if (!playing_) return;
  playing_ = false;
  Emit(*this, Event::Stop, clip);
}

// Leaves playing_ and clip alone, so isPlaying() tells nothing about one-shots.
void AudioSource::PlayOneShot(std::string_view oneShotClip) {
  Emit(*this, Event::OneShot, oneShotClip);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

// Sent whether or not a clip is playing, while the members still exist. The backend must not use
// its reference to this source afterwards.
AudioSource::~AudioSource() {
  Emit(*this, Event::Gone, clip);
}

}  // namespace vz
