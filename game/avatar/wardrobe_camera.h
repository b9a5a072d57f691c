// The room wardrobe's camera and turntable: `Wardrobe_CameraPosition` glides the camera to a
// preset viewpoint for each part of the look, `WardrobeRotateCharacter` spins the avatar about
// its vertical axis under one finger.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/sequence.h"

namespace vz {

inline constexpr float kWardrobeGlideSeconds = 0.5f;

class Wardrobe_CameraPosition : public Component {
 public:
  VZ_COMPONENT(Wardrobe_CameraPosition)
  Vector3 skinPos, hairPos, shirtPos, pantsPos, shoesPos;  // world positions of the camera

  void Awake() override;  // the five viewpoints

  void SkinPosition();
  void HairPosition();
  void ShirtPosition();
  void PantsPosition();
  void ShoesPosition();
  // A straight, linear glide from where the camera is to `target` over `duration` seconds.
  // A new glide does not stop a running one: the one started last ends last.
  Sequence CameraPosition(Vector3 target, float duration);
};

class WardrobeRotateCharacter : public Component {
 public:
  VZ_COMPONENT(WardrobeRotateCharacter)
  TouchPoint touch;
  Vector2 touchPosition;  // not used by the logic
  float rotationY = 0;
  float rotateSpeedModifier = 0.7f;  // degrees per pixel
  Quaternion originalRotation;

  void Start() override;
  void Update() override;
};

}  // namespace vz
