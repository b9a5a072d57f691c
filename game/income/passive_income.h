// Passive income of a room: `GuadagniPassivi` pays coins, likes and followers about every ten
// seconds from the room and smartphone levels, and `FloatingText_values` shows each coin payout
// as a "+ N" that rises and fades (`Destroy_floatingText`, gone 2.5 s later). The room scene
// builder (scenes/idle_income) wires them; each payout goes into the mirror and, in the same
// frame, into the save file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/ui.h"

namespace vz {

class TempVar_FromJsonClass;
class FloatingText_values;

// Seconds from the start of a payout sequence to the payout, then to the floating text.
inline constexpr float kPassiveWaitBeforePayout = 9;
inline constexpr float kPassiveWaitBeforeText = 1;
inline constexpr float kFloatingTextSeconds = 2.5f;

// One payout's arithmetic, in float in the order the game writes it.
struct PassivePayout {
  float coins = 0;           // floor(P), paid whole
  float likes = 0;           // the like total (carry included); floored when paid
  float followers = 0;       // the same for followers
  float likesCarry = 0;      // carried to the next payout (below 1)
  float followersCarry = 0;  // idem
  bool likesPaid = false;    // total reached 1: `likes` whole is paid, the fraction dropped
  bool followersPaid = false;
};
// P = room level x smartphone level (a 64-bit product, so hostile levels cannot overflow).
float PassiveBase(int32_t roomLevel, int32_t smartphoneLevel);
PassivePayout ComputePassivePayout(float p, float likesCarry, float followersCarry);

// Adds a float amount's integer part (toward zero, saturating) to `into`, saturating at the
// int32 range: a long idle session can never wrap the coins negative.
int32_t AddAmount(int32_t into, float amount);

class GuadagniPassivi : public Component {
 public:
  VZ_COMPONENT(GuadagniPassivi)

  Ref<FloatingText_values> floatingText;
  bool isActive = false;
  Ref<TempVar_FromJsonClass> tempVar;
  float views = 0;  // views do not grow passively
  float coins = 0;
  float likes = 0;
  float followers = 0;
  float likesOldValue = 0;
  float followersOldValue = 0;
  // Diagnostic labels; each may be left unset (the room does not show them).
  Ref<Text> viewsDebug, coinsDebug, likesDebug, followersDebug, counterDebug;
  int32_t counter = 0;
  float roomPercent = 0;

  void Start() override;
  void FixedUpdate() override;  // starts the next payout sequence when none runs

  // Coins, then likes, then followers into the mirror, then `SavePayout` when anything was paid.
  void PayOut();
  // Writes the mirror as it stands through its save service, with the time played so far marked
  // as paid: a kill right after a payout neither loses it nor pays that time again as time away.
  // Returns false when nothing was written (no service, or the write failed).
  bool SavePayout();

 private:
  Sequence PayoutSequence();
  void SetDebug(const Ref<Text>& label, const char* prefix, float value);
  std::string number_, line_;  // reused, so a payout allocates nothing once warmed up
};

class FloatingText_values : public Component {
 public:
  VZ_COMPONENT(FloatingText_values)

  // The template: a RectTransform with a Text, kept inactive; copies repeat its look.
  Ref<GameObject> floatingTextPrefab;
  Vector3 offset{0, 0.5f, 0};

  void Start() override;  // makes the first copies, so a payout does not allocate

  // Sets the template's text to "+ " and the value, then shows a copy of it at this object's
  // position plus `offset`, as a child of this object.
  void ShowFloatingText(float value);

  // Copies made so far (shown or resting); for tests.
  size_t copyCount() const { return copies_.size(); }

 private:
  GameObject* FreeCopy();
  GameObject& MakeCopy();
  std::vector<Ref<GameObject>> copies_;
  std::string number_, line_;
};

// On every copy of the floating text: from its activation it rises and fades, and after
// `kFloatingTextSeconds` it is gone. A copy is put back to rest (inactive) rather than freed,
// so the next payout reuses it.
class Destroy_floatingText : public Component {
 public:
  VZ_COMPONENT(Destroy_floatingText)

  Vector3 offset{0, 0.5f, 0};
  float rise = 100;  // canvas units over the text's life
  Ref<CanvasGroup> group;

  void OnEnable() override;
  void Update() override;

  float age() const { return age_; }

 private:
  float age_ = 0;
  float startY_ = 0;
};

}  // namespace vz
