// The room's avatar is never still for long: `PlayerWalk` alternates at random between a short
// idle and a walk to one of five fixed spots of the current room, telling the animator
// ("isWalking") while it walks. `AvatarWalkCycle` is the animator's walking clip: it swings the
// limbs while "isWalking" is true and eases them back when it is not. `AnimationController`
// plays a button's press animation.
#pragma once

#include <array>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/sequence.h"

namespace vz {

class TempVar_FromJsonClass;

inline constexpr int kWanderSpotCount = 5;
inline constexpr float kWalkSpeed = 0.7f;  // world units per second

// The five spots (world x, z) of room `roomLevel` (1..8); nullptr for any other room.
const std::array<Vector2, kWanderSpotCount>* WanderSpots(int roomLevel);

class PlayerWalk : public Component {
 public:
  VZ_COMPONENT(PlayerWalk)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<NavMeshAgent> meshAgent;
  bool inSequence = false;
  Ref<Animator> animator;
  int randomValue = 0;
  int radomValueOfDestination = 0;
  float randomX = 0, randomZ = 0;

  void Start() override;  // finds the agent and the animator on its own object
  void Update() override;
  void OnDisable() override;  // its sequences stop: the next activation chooses afresh

  Sequence Idle();
  Sequence Walk();
  void GetNewDestination();
  void StayIdle();
};

// The walking clip. Every pivot of a side swings about its local X by the same angle, so the
// pieces of a limb (a trouser leg and its shoe, a sleeve and its hand) stay together.
// Project addition: Swings the wandering avatar's limbs in step with its walk.
class AvatarWalkCycle : public Component {
 public:
  VZ_COMPONENT(AvatarWalkCycle)

  Ref<Animator> animator;
  // When set, the legs swing only while it moves too: a walk that is already at its spot (it
  // keeps "isWalking" for the 1.3 s the path needs) does not step on the spot.
  Ref<NavMeshAgent> agent;
  std::vector<Ref<GameObject>> leftLeg, rightLeg, leftArm, rightArm;
  Ref<GameObject> figure;  // bobs a little with each step
  // A full stride (two steps) every 1 / stridesPerSecond s. With the legs' swing it matches the
  // walking speed (each step covers about 2 x 0.7 x sin(13) = 0.3 units), so the feet do not
  // slide over the floor.
  float stridesPerSecond = 1.2f;
  float legSwing = 13;  // degrees
  float armSwing = 12;
  float bob = 0.025f;  // world units

  void Start() override;
  void LateUpdate() override;
  float phase() const { return phase_; }
  float weight() const { return weight_; }

 private:
  void Pose(float legAngle, float armAngle, float lift);
  float phase_ = 0;   // radians of the stride
  float weight_ = 0;  // 0 standing .. 1 walking, eased so a stop never snaps
  float figureY_ = 0;
  bool standing_ = false;  // the standing pose is set and nothing else turns the joints
};

class AnimationController : public Component {
 public:
  VZ_COMPONENT(AnimationController)
  Ref<Animation> animazione;
  void Start() override;
  void ButtonAnimation();  // plays "Button_Animation_PRESS"
};

}  // namespace vz
