// The wandering avatar's two sequences, the spots of every room, and the walking clip.
#include "game/room/avatar_wandering.h"

#include <cmath>

#include "engine/log.h"
#include "engine/time.h"
#include "game/catalog/catalog.h"
#include "game/state/temp_var.h"
#include "platform/random.h"

namespace vz {
namespace {

constexpr float kIdleSeconds = 2.0f;
constexpr float kBeforeWalkSeconds = 3.0f;
constexpr float kPathSettleSeconds = 1.3f;  // the agent has a path and a remaining distance

using Spots = std::array<Vector2, kWanderSpotCount>;
// clang-format off
constexpr auto kSpots = std::to_array<Spots>({
  {{{0.48f, 3.01f}, {-0.93f, 2.94f}, {1.73f, 3.07f}, {0.26f, 6.64f}, {-1.32f, 4.28f}}},  // rooms 1, 2
  {{{1.74f, 2.61f}, {2.34f, 6.31f}, {0.66f, 8.33f}, {3.2f, 4.8f}, {2.3f, 6.54f}}},       // room 3
  {{{-1.25f, 4.64f}, {0.12f, 4.01f}, {1.71f, 3.45f}, {1.29f, 5.9f}, {0.98f, 5.9f}}},     // room 4
  {{{0.82f, 7.37f}, {1.29f, 2.74f}, {1.79f, 6.17f}, {2.92f, 4.95f}, {-0.96f, 6.21f}}},   // room 5
  {{{0.87f, 7.43f}, {0.29f, 4.09f}, {-0.69f, 5.63f}, {2.17f, 5.87f}, {0.69f, 5.63f}}},   // room 6
  {{{0.36f, 8.01f}, {1.3f, 7.36f}, {1.52f, 6.41f}, {0.97f, 5.7f}, {-1.05f, 6.72f}}},     // room 7
  {{{-0.21f, 7.91f}, {-1.2f, 6.65f}, {0.49f, 6.23f}, {-0.59f, 5.22f}, {-1.38f, 3.96f}}}, // room 8
});
static_assert(kSpots.size() == kRoomCount - 1, "every room needs its spots (1 and 2 share)");
// clang-format on

}  // namespace

const std::array<Vector2, kWanderSpotCount>* WanderSpots(int roomLevel) {
  if (!catalog::ValidRoom(roomLevel)) return nullptr;
  return &kSpots[static_cast<size_t>(roomLevel <= 2 ? 0 : roomLevel - 2)];
}

// ------------------------------------------------------------ PlayerWalk

void PlayerWalk::Start() {
  meshAgent = gameObject().GetComponent<NavMeshAgent>();
  animator = gameObject().GetComponent<Animator>();
  animator->SetBool("isWalking", false);
  // Frames for both sequences now, which later starts reuse: a walk allocates nothing.
  Sequence idle = Idle(), walk = Walk();
}

void PlayerWalk::Update() {
  if (inSequence) return;
  randomValue = Random::AmbientRange(0, 2);
  if (randomValue == 0)
    StartCoroutine(Idle());
  else if (randomValue == 1)
    StartCoroutine(Walk());
}

void PlayerWalk::OnDisable() {
  inSequence = false;
}

Sequence PlayerWalk::Idle() {
  StayIdle();
  inSequence = true;
  co_await Wait{kIdleSeconds};
  inSequence = false;
}

Sequence PlayerWalk::Walk() {
  inSequence = true;
  co_await Wait{kBeforeWalkSeconds};
  GetNewDestination();
  meshAgent->speed = kWalkSpeed;
  const Vector3 at = transform().position();
  meshAgent->SetDestination({randomX, at.y, randomZ});
  co_await Wait{kPathSettleSeconds};
  // The agent's path ends at the spot, or as near to it as the floor allows.
  while (meshAgent->remainingDistance() > 0) co_await NextFrame{};
  inSequence = false;
  animator->SetBool("isWalking", false);
}

void PlayerWalk::GetNewDestination() {
  animator->SetBool("isWalking", true);
  radomValueOfDestination = Random::AmbientRange(0, kWanderSpotCount);
  const int room = tempVar->roomLevelTemp;
  if (room == 3) Debug::Log("Stanza 3 destinations");
  // Another room level keeps the previous destination.
  if (const auto* spots = WanderSpots(room)) {
    // Only a draw forced from outside (the script driver's queue) can miss the table.
    if (radomValueOfDestination < 0 || radomValueOfDestination >= kWanderSpotCount) {
      Debug::LogError("meta del giro fuori tabella: " + std::to_string(radomValueOfDestination));
      return;
    }
    const Vector2 spot = (*spots)[static_cast<size_t>(radomValueOfDestination)];
    randomX = spot.x;
    randomZ = spot.y;
  }
}

void PlayerWalk::StayIdle() {
  animator->SetBool("isWalking", false);
}

// ------------------------------------------------------------ AvatarWalkCycle

void AvatarWalkCycle::Start() {
  if (figure) figureY_ = figure->transform().localPosition.y;
}

void AvatarWalkCycle::LateUpdate() {
  const float dt = Time::deltaTime();
  const NavMeshAgent* a = agent.Get();
  const bool walking =
      animator && animator->GetBool("isWalking") && (!a || Length(a->velocity()) > 0.05f);
  // A quarter of a second to fall into step or to stand still.
  const float target = walking ? 1.0f : 0.0f;
  const float ease = dt * 4.0f;
  weight_ =
      std::fabs(target - weight_) <= ease ? target : weight_ + (target > weight_ ? ease : -ease);
  if (weight_ > 0) {
    phase_ += dt * stridesPerSecond * 2 * Mathf::PI;
    if (phase_ > 2 * Mathf::PI) phase_ -= 2 * Mathf::PI;
  } else {
    phase_ = 0;
    // Standing still sets the very same pose every frame: once is enough.
    if (standing_) return;
  }
  standing_ = weight_ == 0;
  const float s = std::sin(phase_);
  Pose(legSwing * s * weight_, armSwing * s * weight_, bob * std::fabs(std::cos(phase_)) * weight_);
}

void AvatarWalkCycle::Pose(float legAngle, float armAngle, float lift) {
  // Each leg swings against its arm, and against the other leg.
  for (const Ref<GameObject>& t : leftLeg) t->transform().SetLocalEulerAngles({legAngle, 0, 0});
  for (const Ref<GameObject>& t : rightLeg) t->transform().SetLocalEulerAngles({-legAngle, 0, 0});
  for (const Ref<GameObject>& t : leftArm) t->transform().SetLocalEulerAngles({-armAngle, 0, 0});
  for (const Ref<GameObject>& t : rightArm) t->transform().SetLocalEulerAngles({armAngle, 0, 0});
  if (figure) figure->transform().localPosition.y = figureY_ + lift;
}

// ------------------------------------------------------------ AnimationController

void AnimationController::Start() {
  animazione = gameObject().GetComponent<Animation>();
}

void AnimationController::ButtonAnimation() {
  animazione->Play("Button_Animation_PRESS");
}

}  // namespace vz
