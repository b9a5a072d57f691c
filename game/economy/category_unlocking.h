// Category unlocking: `UnlockerCategory` sets, each time the room's category list shows, which
// of the six lockable categories can be recorded (room at or above its threshold and level at
// least 1), which are to unlock and which the room keeps locked. Its tap operations start the
// category choice or show the category-to-unlock panel.
#pragma once

#include <array>
#include <cstdint>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"

namespace vz {

class SelectedVeravoz;
class TempVar_FromJsonClass;

enum class CategoryEntryState { RoomLocked, ToUnlock, Recordable };
// The entry state of lockable category `lockable` (0 VoiceOver ... 5 Cucina); a negative level
// in a room that offers the category counts as to unlock.
CategoryEntryState EntryStateOf(int lockable, int32_t roomLevel, int32_t level);
// The room that opens lockable category 0..5 (2, 3, 4, 5, 7, 8).
int32_t UnlockRoomOf(int lockable);

class UnlockerCategory : public Component {
 public:
  VZ_COMPONENT(UnlockerCategory)

  Ref<SelectedVeravoz> selectedVeravoz;
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<GameObject> categoriaDaSbloccarePanel;
  // By lockable category, VoiceOver ... Cucina.
  std::array<Ref<GameObject>, kLockableCount> lockedPanel;  // lockedPanelVoiceOver ...Cucina
  std::array<Ref<Button>, kLockableCount> categoryBtn;  // voiceOverBtn ... cucinaBtn
  std::array<Ref<Text>, kLockableCount> categoryText;   // voiceOverText ... cucinaText

  void OnEnable() override { CalcolaCategorieSbloccate(); }
  void CalcolaCategorieSbloccate();
  void CheckVoiceOver() { Check(0); }
  void CheckSfide() { Check(1); }
  void CheckBallo() { Check(2); }
  void CheckVideogiochi() { Check(3); }
  void CheckFitness() { Check(4); }
  void CheckCucina() { Check(5); }
  void CheckVoiceOverButton() { Tap(0); }
  void CheckSfidaButton() { Tap(1); }
  void CheckBalloButton() { Tap(2); }
  void CheckVideogiochiButton() { Tap(3); }
  void CheckFitnessButton() { Tap(4); }
  void CheckCucinaButton() { Tap(5); }
  void Check(int lockable);
  void Tap(int lockable);
};

// Each lockable category's state check, VoiceOver ... Cucina: what the list runs on opening.
using CategoryCheckOp = void (UnlockerCategory::*)();
inline constexpr auto kCategoryCheckOf = std::to_array<CategoryCheckOp>({
    &UnlockerCategory::CheckVoiceOver,
    &UnlockerCategory::CheckSfide,
    &UnlockerCategory::CheckBallo,
    &UnlockerCategory::CheckVideogiochi,
    &UnlockerCategory::CheckFitness,
    &UnlockerCategory::CheckCucina,
});
static_assert(kCategoryCheckOf.size() == kLockableCount, "a lockable category has no check");

// Each lockable category's tap operation, VoiceOver ... Cucina: what a tap on its entry's
// unlock control runs.
using CategoryTapOp = void (UnlockerCategory::*)();
inline constexpr auto kCategoryTapOf = std::to_array<CategoryTapOp>({
    &UnlockerCategory::CheckVoiceOverButton,
    &UnlockerCategory::CheckSfidaButton,
    &UnlockerCategory::CheckBalloButton,
    &UnlockerCategory::CheckVideogiochiButton,
    &UnlockerCategory::CheckFitnessButton,
    &UnlockerCategory::CheckCucinaButton,
});
static_assert(kCategoryTapOf.size() == std::tuple_size_v<decltype(UnlockerCategory::categoryBtn)>);

// A lockable entry that is not interactable while its room offers it (to unlock) takes taps
// through the control laid over it.
// Project addition: An entry waiting to be unlocked takes taps through the control over it.
class UnlockTapGate : public Component {
 public:
  VZ_COMPONENT(UnlockTapGate)
  Ref<Button> entry;
  Ref<GameObject> lockedPanel;
  Ref<GameObject> tap;

  void LateUpdate() override {
    Button* e = entry.Get();
    GameObject* t = tap.Get();
    GameObject* l = lockedPanel.Get();
    if (!e || !t || !l) return;
    const bool toUnlock = !e->interactable && !l->activeSelf();
    if (t->activeSelf() != toUnlock) t->SetActive(toUnlock);
  }
};

}  // namespace vz
