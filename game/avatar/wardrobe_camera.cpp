// The wardrobe camera's glides and the avatar's turntable.
#include "game/avatar/wardrobe_camera.h"

#include "engine/time.h"

namespace vz {

// Moves the wardrobe camera between five fixed viewpoints and turns the avatar under a finger.
// Each viewpoint method starts a CameraPosition coroutine, which moves the camera a little per
// frame, while the turntable adds up the drag in Update.
void Wardrobe_CameraPosition::Awake() {
  skinPos = {0.31f, 0.66f, -4.89f};
  hairPos = {0.34f, 0.81f, -3.37f};
  shirtPos = {0.36f, 0.15f, -2.56f};
  pantsPos = {0.36f, -0.32f, -2.56f};
  shoesPos = {0.36f, -0.52f, -2.1f};
}

void Wardrobe_CameraPosition::SkinPosition() {
  StartCoroutine(CameraPosition(skinPos, kWardrobeGlideSeconds));
}
void Wardrobe_CameraPosition::HairPosition() {
  StartCoroutine(CameraPosition(hairPos, kWardrobeGlideSeconds));
}
void Wardrobe_CameraPosition::ShirtPosition() {
  StartCoroutine(CameraPosition(shirtPos, kWardrobeGlideSeconds));
}
void Wardrobe_CameraPosition::PantsPosition() {
  StartCoroutine(CameraPosition(pantsPos, kWardrobeGlideSeconds));
}
void Wardrobe_CameraPosition::ShoesPosition() {
  StartCoroutine(CameraPosition(shoesPos, kWardrobeGlideSeconds));
}

Sequence Wardrobe_CameraPosition::CameraPosition(Vector3 target, float duration) {
  float t = 0;
  const Vector3 start = transform().position();
  while (t < duration) {
    transform().SetPosition(start + (target - start) * Mathf::Clamp01(t / duration));
    t += Time::deltaTime();
    co_await NextFrame{};
  }
  // The loop ends without writing the end point, so this lands exactly on it. A duration of zero
  // or less jumps straight here.
  transform().SetPosition(target);
}

void WardrobeRotateCharacter::Start() {
  originalRotation = transform().localRotation();
}

void WardrobeRotateCharacter::Update() {
  if (Input::touchCount() != 1) return;
  touch = Input::GetTouch(0);
  if (touch.phase != TouchPhase::Moved) return;
  rotationY -= touch.deltaPosition.x * rotateSpeedModifier;
  // Built from the starting rotation and the summed angle, so rounding does not pile up. At 0.7, a
  // 100-pixel drag to the right subtracts 70 degrees.
  transform().SetLocalRotation(originalRotation * Quaternion::AngleAxis(rotationY, {0, 1, 0}));
}

}  // namespace vz
