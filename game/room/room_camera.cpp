// The room camera rig and the display settings.
#include "game/room/room_camera.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/state/pref_keys.h"
#include "platform/prefs.h"

namespace vz {

// Turns a one-finger drag into a clamped turn about the vertical axis and a two-finger pinch into
// steps of orthographic size, while the rig keeps a fixed offset from the player. `CameraRotation`
// and `Camera_Zoom` each hold their own `UiTouchClaims`, which must see every frame's touches
// before `Claimed` is asked, so both call `Track` at the top of `Update`. Panels freeze only the
// turning, through `activeRotation`; following and zooming carry on.
float RoomTurnSensitivity(int setting, float fallback) {
  switch (setting) {
    case 0:
      return 0.05f;  // medium, the default
    case 1:
      return 0.02f;  // low
    case 2:
      return 0.08f;  // high
    default:
      return fallback;
  }
}

ZoomRange RoomZoomRange(float overview) {
  if (!(overview > 0)) return {kRoomZoomMin, kRoomZoomMax};
  return {std::min(kRoomZoomMin, overview), std::max(kRoomZoomMax, overview)};
}

// ------------------------------------------------------------ UiTouchClaims

void UiTouchClaims::Track() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const TouchPoint& t = Input::GetTouch(i);
    // Releasing the claim here lets no drag through, because both camera components act only on
    // touches in phase Moved.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      for (size_t s = 0; s < kFingers; ++s)
        if (fingers_[s] == t.fingerId) claimed_[s] = false;
      continue;
    }
    if (t.phase != TouchPhase::Began) continue;
    // Ownership is decided once, where the touch begins: a finger that later slides off the
    // control stays claimed until it lifts.
    const bool ui = UI::SelectableAt(t.position) || UI::ScrollRectAt(t.position);
    // A free slot, or the one this finger had.
    size_t slot = kFingers;
    for (size_t s = 0; s < kFingers; ++s)
      if (fingers_[s] == t.fingerId || (!claimed_[s] && slot == kFingers)) slot = s;
    if (slot == kFingers) continue;
    fingers_[slot] = t.fingerId;
    claimed_[slot] = ui;
  }
}

bool UiTouchClaims::Claimed(int fingerId) const {
  for (size_t s = 0; s < kFingers; ++s)
    if (claimed_[s] && fingers_[s] == fingerId) return true;
  return false;
}

// ------------------------------------------------------------ FollowPlayer

void FollowPlayer::Start() {
  // Taken once in world space, so the placement at start fixes the distance, and turning the rig
  // later does not swing it round the player.
  offset = transform().position() - player->transform().position();
}

void FollowPlayer::LateUpdate() {
  transform().SetPosition(player->transform().position() + offset);
}

// ------------------------------------------------------------ CameraRotation

void CameraRotation::Awake() {
  rotateSpeedModifier =
      RoomTurnSensitivity(PlayerPrefs::GetInt(pref::SensibilitaRotazione), rotateSpeedModifier);
}

void CameraRotation::Start() {
  activeRotation = !BlockCamersRotation::Holds(*this);  // a panel may have opened first
  originalRotation = transform().localRotation();
}

void CameraRotation::Update() {
  // Runs before the early return, so touches that begin while turning is frozen are recorded too.
  claims_.Track();
  if (!activeRotation || Input::touchCount() != 1) return;
  touch = Input::GetTouch(0);
  if (touch.phase != TouchPhase::Moved || claims_.Claimed(touch.fingerId)) return;
  // Dragging to the right turns the view the other way.
  rotationY -= touch.deltaPosition.x * rotateSpeedModifier;
  // Clamping the stored angle itself makes a reversed drag answer at once at the limit. At 0.05,
  // 100 pixels to the right take 0 to -5 degrees; 700 would give -35 and stop at -30.
  rotationY = Mathf::Clamp(rotationY, kRoomTurnMin, kRoomTurnMax);
  // Rebuilt from the starting rotation each time, so the limits are relative to that heading and
  // rounding errors do not pile up.
  transform().SetLocalRotation(originalRotation * Quaternion::AngleAxis(rotationY, {0, 1, 0}));
}

void CameraRotation::LateUpdate() {
  transform().SetLocalEulerAngles({kRoomTilt, transform().localEulerAngles().y, 0});
}

// ------------------------------------------------------------ BlockCamersRotation

// The holders open at the moment: one panel closing over another that holds too leaves the
// camera held.
std::vector<BlockCamersRotation*>& BlockCamersRotation::Open() {
  static std::vector<BlockCamersRotation*> open;
  return open;
}

void BlockCamersRotation::OnEnable() {
  Open().push_back(this);
  cameraRotation->activeRotation = false;
}

void BlockCamersRotation::OnDisable() {
  Leave();
  // The camera may already be gone when the scene is torn down.
  CameraRotation* c = cameraRotation.Get();
  if (!c) return;
  for (const BlockCamersRotation* other : Open())
    if (other->cameraRotation.Get() == c) return;
  c->activeRotation = true;
}

bool BlockCamersRotation::Holds(const CameraRotation& camera) {
  for (const BlockCamersRotation* b : Open())
    if (b->cameraRotation.Get() == &camera) return true;
  return false;
}

bool BlockCamersRotation::AnyOpen() {
  return !Open().empty();
}

void BlockCamersRotation::OnDestroy() {
  Leave();
}

void BlockCamersRotation::Leave() {
  auto& open = Open();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

// ------------------------------------------------------------ Camera_Zoom

void Camera_Zoom::Update() {
  claims_.Track();
}

void Camera_Zoom::LateUpdate() {
  transform().LookAt(player->transform().position());
  if (Input::touchCount() != 2 || BlockCamersRotation::AnyOpen()) return;  // a panel holds it
  const TouchPoint& t0 = Input::GetTouch(0);
  const TouchPoint& t1 = Input::GetTouch(1);
  if (t0.phase != TouchPhase::Moved || t1.phase != TouchPhase::Moved) return;
  if (claims_.Claimed(t0.fingerId) || claims_.Claimed(t1.fingerId)) return;
  curDist = t0.position - t1.position;
  prevDist = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
  touchDelta = Length(curDist) - Length(prevDist);
  // A touch that reports no time since its last change has no speed to speak of.
  speedTouch0 = t0.deltaTime > 0 ? Length(t0.deltaPosition) / t0.deltaTime : 0;
  speedTouch1 = t1.deltaTime > 0 ? Length(t1.deltaPosition) / t1.deltaTime : 0;
  const bool fast = speedTouch0 > minPinchSpeed && speedTouch1 > minPinchSpeed;
  if (!fast) return;
  Camera& cam = *selectedCamera;
  const float step = static_cast<float>(speed) * 0.15f;
  const ZoomRange range = RoomZoomRange(overviewSize);
  if (touchDelta + varianceInDistances <= 1)
    cam.orthographicSize = Mathf::Clamp(cam.orthographicSize + step, range.min, range.max);
  else
    cam.orthographicSize = Mathf::Clamp(cam.orthographicSize - step, range.min, range.max);
}

// ------------------------------------------------------------ KeepRoomInView

void KeepRoomInView::LateUpdate() {
  GameObject* target = avatar.Get();
  Camera* cam = camera.Get();
  if (!target || !cam) return;
  const Vector2 screen = Input::screenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  // Everything in screen pixels as the camera sees it now; the view's centre is this object.
  const Vector3 here = transform().position();
  const Camera::ScreenPose pose = cam->Pose();
  const Vector3 c = cam->Project(pose, here);
  const Vector3 p = cam->Project(pose, target->transform().position());
  // The room's eight corners on the screen: the same as last frame while the camera and the
  // box keep their very bits (the avatar standing still, the view at rest).
  CornerKey key{pose, roomLow, roomHigh, cam->orthographic ? 1.0f : 0.0f, cam->orthographicSize,
                cam->fieldOfView};
  if (!cornersKnown_ || std::memcmp(&key, &cornersKey_, sizeof key) != 0) {
    float r0x = 1e30f, r1x = -1e30f, r0y = 1e30f, r1y = -1e30f;
    for (float x : {roomLow.x, roomHigh.x})
      for (float y : {roomLow.y, roomHigh.y})
        for (float z : {roomLow.z, roomHigh.z}) {
          const Vector3 s = cam->Project(pose, {x, y, z});
          r0x = std::min(r0x, s.x), r1x = std::max(r1x, s.x);
          r0y = std::min(r0y, s.y), r1y = std::max(r1y, s.y);
        }
    corners_ = {r0x, r1x, r0y, r1y};
    cornersKey_ = key;
    cornersKnown_ = true;
  }
  const float r0x = corners_[0], r1x = corners_[1], r0y = corners_[2], r1y = corners_[3];
  const Rect w = UI::CanvasToScreen(window);
  // How far the view may move (pixels): the room kept inside the window while it fits, the
  // window kept on the room once it does not.
  auto shift = [](float want, float r0, float r1, float w0, float w1) {
    const float a = r1 - w1, b = r0 - w0;
    return Mathf::Clamp(want, std::min(a, b), std::max(a, b));
  };
  const float dx = shift(p.x - c.x, r0x, r1x, w.x, w.x + w.w);
  const float dy = shift(p.y - c.y, r0y, r1y, w.y, w.y + w.h);
  if (dx == 0 && dy == 0) return;
  const float perPixel = 2 * cam->orthographicSize / screen.y;  // world units
  const Transform& view = cam->transform();
  transform().SetPosition(here + (view.right() * dx - view.up() * dy) * perPixel);
}

// ------------------------------------------------------------ display settings

void fps_boost::Start() {
  Application::SetTargetFrameRate(60);
}

void PixelLightCount::Start() {
  Debug::Log("Pixel light count set to 1");
  QualitySettings::SetPixelLightCount(1);
}

}  // namespace vz
