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

  void Update() override;  // notes which fingers the UI owns
  void LateUpdate() override;

 private:
  UiTouchClaims claims_;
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
