// The way into a vlip: the category list's seven entries (`SelectedVeravoz`) and the stage
// restore on entering the room (`VlipController`) from "InRec" and "InReward".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"

namespace vz {

// What entering the room shows, from the two stage flags.
enum class VlipStage { Idle, Recording, ResultPending };
VlipStage StageFromFlags(int32_t inRec, int32_t inReward);

class SelectedVeravoz : public Component {
 public:
  VZ_COMPONENT(SelectedVeravoz)

  Ref<GameObject> newVlipPanel;
  Ref<GameObject> categoryListPanel;
  Ref<GameObject> vlipTimerObject;
  Ref<Button> intrattenimentoBTN;
  Ref<Button> voiceOverBTN;
  Ref<Button> challengeBTN;
  Ref<Button> balloBTN;
  Ref<Button> videogiochiBTN;
  Ref<Button> fitnessBTN;
  Ref<Button> cucinaBTN;

  void Start() override;  // binds the seven entries

  void Intrattenimento();
  void VoiceOver();
  void Challenge();
  void Ballo();
  void Videogiochi();
  void Fitness();
  void Cucina();
  void ApriNewVlipPanel();

 private:
  void Choose(int32_t category);
};

// Each category's list entry and the choice its tap runs, in `ContentCategory` order: the
// scene fills the entries and Start binds them through these, so a category is one line each.
inline constexpr auto kEntryButtonOf = std::to_array<Ref<Button> SelectedVeravoz::*>({
    &SelectedVeravoz::intrattenimentoBTN,
    &SelectedVeravoz::voiceOverBTN,
    &SelectedVeravoz::challengeBTN,
    &SelectedVeravoz::balloBTN,
    &SelectedVeravoz::videogiochiBTN,
    &SelectedVeravoz::fitnessBTN,
    &SelectedVeravoz::cucinaBTN,
});
static_assert(kEntryButtonOf.size() == kCategoryCount, "a category has no entry button");
inline constexpr auto kChoiceOf = std::to_array<void (SelectedVeravoz::*)()>({
    &SelectedVeravoz::Intrattenimento,
    &SelectedVeravoz::VoiceOver,
    &SelectedVeravoz::Challenge,
    &SelectedVeravoz::Ballo,
    &SelectedVeravoz::Videogiochi,
    &SelectedVeravoz::Fitness,
    &SelectedVeravoz::Cucina,
});
static_assert(kChoiceOf.size() == kCategoryCount, "a category has no choice");

class VlipController : public Component {
 public:
  VZ_COMPONENT(VlipController)

  Ref<GameObject> timerVlipPanel;
  Ref<GameObject> timerVlipObject;
  Ref<GameObject> rewardVlipPanel;
  Ref<GameObject> rewardVlipObject;

  void Start() override;
};

// The phrase key of `ContentCategory` 0..6's name ("IntrattenimentoNomeUpgradeTab" ...); empty
// for any other value.
std::string_view CategoryNameKey(int32_t category);

// The new-vlip panel's caption: the name of the category being recorded, on each activation.
// Project addition: The new-vlip panel names the category being recorded.
class NewVlipCategoryText : public Component {
 public:
  VZ_COMPONENT(NewVlipCategoryText)

  Ref<Text> categoryText;

  void OnEnable() override;
};

}  // namespace vz
