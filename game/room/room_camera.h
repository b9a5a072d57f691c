// The room's camera rig: `FollowPlayer` carries the rig along with the avatar, `CameraRotation`
// turns it left and right under one finger within a fixed arc and holds its tilt,
// `Camera_Zoom` keeps the camera on the avatar and zooms by pinch within fixed limits,
// `BlockCamersRotation` freezes the turning while its panel is open. `fps_boost` and
// `PixelLightCount` set the display once. A drag or pinch that starts on a control belongs
// to the control, never to the camera.
#pragma once

#include <array>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace vz {

inline constexpr float kRoomTurnMin = -30, kRoomTurnMax = 28;  // degrees
inline constexpr float kRoomTilt = 14.479f;                    // degrees about the horizontal
inline constexpr float kRoomZoomMin = 3.5f, kRoomZoomMax = 6;  // orthographic size

// The pinch range of a room whose whole-room view has orthographic size `overview` (0: none):
// the fixed limits, widened so that the overview lies inside them. A closing pinch then ends
// at the overview rather than jumping in from it.
struct ZoomRange {
  float min, max;
};
ZoomRange RoomZoomRange(float overview);

// The turning sensitivity of "SensibilitaRotazione" 0, 1, 2 (medium, low, high); other values
// keep `fallback`.
float RoomTurnSensitivity(int setting, float fallback);

// Fingers whose touch began on a control or a scrolling list: their drags are the UI's.
class UiTouchClaims {
 public:
  void Track();  // call once per frame, before reading the touches
  bool Claimed(int fingerId) const;

 private:
  static constexpr size_t kFingers = 10;
  std::array<int, kFingers> fingers_{};
  std::array<bool, kFingers> claimed_{};
};

class FollowPlayer : public Component {
 public:
  VZ_COMPONENT(FollowPlayer)
  Ref<GameObject> player;
  Vector3 offset;
  void Start() override;
  void LateUpdate() override;
};

class CameraRotation : public Component {
 public:
  VZ_COMPONENT(CameraRotation)
  bool activeRotation = false;
  TouchPoint touch;
  Vector2 touchPosition;  // not used by the logic
  float rotationY = 0;
  float rotateSpeedModifier = 0.05f;  // degrees per pixel
  Quaternion originalRotation;

  void Awake() override;  // the sensitivity from "SensibilitaRotazione"
  void Start() override;
  void Update() override;
  void LateUpdate() override;  // holds the tilt

 private:
  UiTouchClaims claims_;
};

class BlockCamersRotation : public Component {
 public:
  VZ_COMPONENT(BlockCamersRotation)
  Ref<CameraRotation> cameraRotation;
  void OnEnable() override;
  void OnDisable() override;  // frees the turn when no other holder is open
  void OnDestroy() override;
  static bool Holds(const CameraRotation& camera);  // a holder of `camera` is open
  static bool AnyOpen();                            // the zoom waits too

 private:
  static std::vector<BlockCamersRotation*>& Open();
  void Leave();
};

class Camera_Zoom : public Component {
 public:
  VZ_COMPONENT(Camera_Zoom)
  int speed = 4;
  Ref<GameObject> player;
  Ref<Camera> selectedCamera;
  float MINSCALE = 2, MAXSCALE = 5;  // not used by the logic
  float minPinchSpeed = 5;
  float varianceInDistances = 5;
  float touchDelta = 0;
  Vector2 prevDist, curDist;
  float speedTouch0 = 0, speedTouch1 = 0;
  float overviewSize = 0;  // the size that shows the whole room; widens the pinch range

  void Update() override;  // notes which fingers the UI owns
  void LateUpdate() override;

 private:
  UiTouchClaims claims_;
};

// Moves its object, the point the camera rig follows and looks at, towards `avatar` as far as
// the room stays framed: while the whole room fits in `window` (canvas units, y down) it stays
// inside it, and once zoomed in so far that it does not, the window stays on the room. At the
// overview size the view stands still and the avatar walks about in it.
// Project addition: The point the camera follows, kept where the room stays framed.
class KeepRoomInView : public Component {
 public:
  VZ_COMPONENT(KeepRoomInView)
  Ref<GameObject> avatar;  // the point of the avatar the view would centre on
  Ref<Camera> camera;
  Vector3 roomLow, roomHigh;  // the room's box, world
  Rect window;                // the part of the canvas the room is framed in

  void LateUpdate() override;

 private:
  // What the room's corners were last projected with (all floats: compared bit for bit).
  struct CornerKey {
    Camera::ScreenPose pose;
    Vector3 low, high;
    float orthographic, size, fieldOfView;
  };
  bool cornersKnown_ = false;
  CornerKey cornersKey_{};
  std::array<float, 4> corners_{};  // screen x from, to; y from, to
};

class fps_boost : public Component {
 public:
  VZ_COMPONENT(fps_boost)
  void Start() override;
};

class PixelLightCount : public Component {
 public:
  VZ_COMPONENT(PixelLightCount)
  void Start() override;
};

}  // namespace vz
