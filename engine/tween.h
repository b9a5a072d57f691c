// Tweens: move a local position along one axis, a local scale, the local Z angle or a
// group's alpha from its value when the tween starts (after its delay) to a target.
// Advanced at step 7 with game time (also on inactive objects); they die with their
// target. A new tween of the same property does not stop a running one.
#pragma once

#include <functional>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace vz {

class CanvasGroup;

enum class Ease { Linear, InExpo, OutExpo, InOutExpo, OutQuad };

float Evaluate(Ease ease, float t);  // t in 0..1

class TweenHandle {
 public:
  TweenHandle& setDelay(float seconds);  // waits before starting; its start value is read then
  TweenHandle& setEase(Ease ease);       // default OutQuad
  TweenHandle& setOnComplete(std::function<void()> fn);     // runs once at the end
  TweenHandle& setOnUpdate(std::function<void(float)> fn);  // value tweens
  int id() const { return id_; }                            // unique in the runtime
  bool finished() const { return finished_; }               // reached its end or was cancelled

  enum class Kind { MoveX, MoveY, MoveZ, Scale, RotateZ, Alpha, Value };

 private:
  friend struct detail::World;
  friend struct TweenAccess;
  Kind kind_ = Kind::MoveX;
  Ref<GameObject> target_;
  Ref<CanvasGroup> group_;
  Vector3 from_, to_;
  float duration_ = 0;
  float delay_ = 0;
  double startTime_ = 0;
  Ease ease_ = Ease::OutQuad;
  bool begun_ = false;
  bool finished_ = false;
  bool fromSet_ = false;
  int id_ = 0;
  std::function<void()> onComplete_;
  std::function<void(float)> onUpdate_;
};

namespace Tween {
TweenHandle& MoveLocalX(GameObject& target, float to, float duration);           // local position x
TweenHandle& MoveLocalY(GameObject& target, float to, float duration);           // local position y
TweenHandle& MoveLocalZ(GameObject& target, float to, float duration);           // local position z
TweenHandle& Scale(GameObject& target, Vector3 to, float duration);              // local scale
TweenHandle& RotateLocalZ(GameObject& target, float toDegrees, float duration);  // local Z angle
TweenHandle& Alpha(CanvasGroup& target, float to, float duration);               // a group's alpha
// A number from `from` to `to`, reported through setOnUpdate; lives as long as `owner`.
TweenHandle& Value(GameObject& owner, float from, float to, float duration);
void Cancel(GameObject& target);            // drops its tweens (and its groups'), no callbacks
bool IsTweening(const GameObject& target);  // a tween of it is running
int activeCount();                          // tweens running
}  // namespace Tween

}  // namespace vz
