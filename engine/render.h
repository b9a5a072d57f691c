// Render model: what front/ draws and what the game reads and changes headless.
// Cameras, renderers with shared materials, box colliders and ray casts, animators,
// navigation agents and audio sources.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace vz {

struct Material {
  Color color;
  std::string name;
};

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad };

// A unit primitive (box 1x1x1, sphere diameter 1, cylinder/capsule 1 wide 2 high,
// plane 10x10 on XZ, quad 1x1 on XY) scaled by the object's transform. Composites are
// children each with their own renderer. Disabled (SetEnabled(false)) is not drawn.
class MeshRenderer : public Component {
 public:
  VZ_COMPONENT(MeshRenderer)
  PrimitiveType mesh = PrimitiveType::Box;
  std::shared_ptr<Material> sharedMaterial;
  // This renderer's own copy (made from sharedMaterial on first use), as the phone
  // engine's `material`.
  Material& material();

 private:
  std::shared_ptr<Material> ownMaterial_;
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
};

// The view the scene is drawn from, orthographic or perspective.
// Projection, shared with the window that draws it:
// - screen pixels, origin top-left, x right, y down; size Input::screenSize();
// - the camera looks along its transform's forward (+Z local), up is its local +Y;
// - orthographic: orthographicSize is half the view height in world units, the width
//   follows the screen aspect; a camera-space point (cx, cy, cz) lands at
//   x = w/2 + cx * (h/2) / orthographicSize, y = h/2 - cy * (h/2) / orthographicSize;
// - perspective: fieldOfView is the vertical angle in degrees;
//   x = w/2 + (cx/cz) * (h/2) / tan(fov/2), y likewise with cy;
// - WorldToScreenPoint's z is the distance along forward (cz).
class Camera : public Component {
 public:
  VZ_COMPONENT(Camera)
  bool orthographic = true;
  float orthographicSize = 5;
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int depth = 0;  // higher draws later

  Vector3 WorldToScreenPoint(Vector3 world) const;  // screen pixels; z: distance along forward
  // The same for many points at once (the pose walked up the hierarchy once); `out` holds at
  // least as many as `world`.
  void WorldToScreenPoints(std::span<const Vector3> world, std::span<Vector3> out) const;
  // The pose read once, and points projected through it as WorldToScreenPoint does.
  struct ScreenPose {
    Quaternion inverse;  // of the camera's world rotation
    Vector3 position;
    Vector2 screen;
  };
  ScreenPose Pose() const;  // the camera's pose, read once
  // A world point through a pose read before.
  Vector3 Project(const ScreenPose& pose, Vector3 world) const;
  Ray ScreenPointToRay(Vector2 screen) const;  // the ray from the camera through a screen point
  Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z: distance along forward
  // The first active, enabled camera tagged "MainCamera", else the first active camera.
  static Camera* main();
};

// Box in the object's local space.
class Collider : public Component {
 public:
  VZ_COMPONENT(Collider)
  Vector3 center;
  Vector3 size{1, 1, 1};
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  float distance = 0;
};

namespace Physics {
// Nearest hit among active, enabled colliders.
bool Raycast(const Ray& ray, RaycastHit& out, float maxDistance = 1e6f);
}  // namespace Physics

class Animator : public Component {
 public:
  VZ_COMPONENT(Animator)
  void SetBool(std::string_view name, bool v);    // sets a named parameter
  bool GetBool(std::string_view name) const;      // unknown: false
  void SetInteger(std::string_view name, int v);  // sets a named parameter
  int GetInteger(std::string_view name) const;    // unknown: 0
  void SetFloat(std::string_view name, float v);  // sets a named parameter
  float GetFloat(std::string_view name) const;    // unknown: 0
  void SetTrigger(std::string_view name);         // sets the trigger (until ResetTrigger)
  bool GetTrigger(std::string_view name) const;   // unknown: false
  void ResetTrigger(std::string_view name);       // clears the trigger

 private:
  std::map<std::string, float, std::less<>> params_;
};

// Legacy clip player: records which clip plays.
class Animation : public Component {
 public:
  VZ_COMPONENT(Animation)
  std::string current;
  bool isPlaying = false;
  void Play(std::string_view clip);              // plays `clip` (becomes current)
  void Play() { isPlaying = !current.empty(); }  // plays the current clip
  void Stop() { isPlaying = false; }             // stops playing
  // Whether `clip` is the one playing.
  bool IsPlaying(std::string_view clip) const { return isPlaying && current == clip; }
};

// Walks on a floor polygon in the XZ plane (floor[i].x = X, floor[i].y = Z) at `speed`
// units per game second, in Update. A destination outside the floor is replaced by the
// nearest point inside it; the path goes round the corners of a concave floor. An empty
// floor means open ground.
class NavMeshAgent : public Component {
 public:
  VZ_COMPONENT(NavMeshAgent)
  float speed = 3.5f;
  float stoppingDistance = 0;
  bool isStopped = false;
  bool updateRotation = true;  // face the walking direction (about Y)
  float angularSpeed = 0;      // degrees per second of that turn; 0 turns at once
  std::vector<Vector2> floor;

  bool SetDestination(Vector3 target);                  // false when there is no way
  Vector3 destination() const { return destination_; }  // the reachable point chosen
  float remainingDistance() const;                      // along the path; 0 when there is none
  bool hasPath() const { return !path_.empty(); }       // a walk is under way
  Vector3 velocity() const { return velocity_; }        // this frame's movement per second
  void ResetPath();                                     // stops where it stands
  void Warp(Vector3 position);                          // puts it at a point at once, no path
  void Start() override;  // sizes the path search for its floor, so walks allocate nothing
  void Update() override;
  // Nearest point of the floor to p (p itself when inside or the floor is empty).
  Vector2 NearestOnFloor(Vector2 xz) const;
  bool OnFloor(Vector2 xz) const;  // inside the floor (or the floor is empty)

 private:
  std::vector<Vector2> path_;  // remaining corners, XZ, last is the destination
  // The path search's working lists, kept so that a new destination allocates nothing.
  std::vector<float> dist_;
  std::vector<size_t> prev_;
  std::vector<char> done_;
  std::vector<Vector2> reversed_;
  // Which corners of the floor see each other (row: from), for the floor as last seen: the
  // floor stands still while the agent walks it, so only from and goal are tested per search.
  std::vector<Vector2> sightFloor_;
  std::vector<char> cornerSight_;
  void CacheCornerSight();
  Vector3 destination_;
  Vector3 velocity_;
};

// Playback state only; the window plays the sound through the installed backend.
class AudioSource : public Component {
 public:
  VZ_COMPONENT(AudioSource)
  enum class Event { Play, Stop, OneShot, Volume, Gone };
  using Backend = std::function<void(AudioSource&, Event, std::string_view clip)>;
  // One backend for all sources; empty: silent (headless).
  static void SetBackend(Backend backend);

  std::string clip;
  bool loop = false;
  bool playOnAwake = false;  // plays on every OnEnable, as the phone engine does
  bool mute = false;
  float volume() const { return volume_; }         // 0..1
  void SetVolume(float v);                         // clamped 0..1
  void Play();                                     // plays `clip`
  void Stop();                                     // stops the clip
  void PlayOneShot(std::string_view oneShotClip);  // plays a clip over the current one
  bool isPlaying() const { return playing_; }      // a clip is playing
  // The backend reports that a non-looping clip reached its end.
  void NotifyFinished() { playing_ = false; }

  void OnEnable() override;
  void OnDisable() override;
  ~AudioSource() override;

 private:
  float volume_ = 1;
  bool playing_ = false;
};

}  // namespace vz
