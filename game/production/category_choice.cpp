// Category choice and the stage restore. The category is stored before the countdown object is
// activated, so the countdown reads the category just tapped.
#include "game/production/category_choice.h"

#include "game/catalog/catalog.h"
#include "game/state/pref_keys.h"
#include "platform/localization.h"
#include "platform/prefs.h"

namespace vz {

// Only the exact pairs (1, 0) and (0, 1) select a stage; both set, both clear or a value such as 2
// give Idle.
VlipStage StageFromFlags(int32_t inRec, int32_t inReward) {
  if (inRec == 1 && inReward == 0) return VlipStage::Recording;
  if (inRec == 0 && inReward == 1) return VlipStage::ResultPending;
  return VlipStage::Idle;
}

void SelectedVeravoz::Start() {
  Ref<SelectedVeravoz> self(this);
  // The listener keeps a Ref and tests it at tap time, so a tap that outlives this component does
  // nothing.
  auto bind = [&self](Ref<Button>& button, void (SelectedVeravoz::*op)()) {
    button->AddListener([self, op] {
      if (self) (self.Get()->*op)();
    });
  };
  // Entry and choice are paired by index alone, so both tables must keep the same order: c = 3
  // binds balloBTN to Ballo, which stores 3.
  for (size_t c = 0; c < kChoiceOf.size(); ++c) bind(this->*kEntryButtonOf[c], kChoiceOf[c]);
}

void SelectedVeravoz::Choose(int32_t category) {
  PlayerPrefs::SetInt(pref::SelectedCategory, category);
  ApriNewVlipPanel();
}

void SelectedVeravoz::Intrattenimento() {
  Choose(0);
}
void SelectedVeravoz::VoiceOver() {
  Choose(1);
}
void SelectedVeravoz::Challenge() {
  Choose(2);
}
void SelectedVeravoz::Ballo() {
  Choose(3);
}
void SelectedVeravoz::Videogiochi() {
  Choose(4);
}
void SelectedVeravoz::Fitness() {
  Choose(5);
}
void SelectedVeravoz::Cucina() {
  Choose(6);
}

// The caption, like the countdown, reads the stored category on activation, so Choose must write
// it before calling this.
void SelectedVeravoz::ApriNewVlipPanel() {
  categoryListPanel->SetActive(false);
  vlipTimerObject->SetActive(true);
  newVlipPanel->SetActive(true);
}

void VlipController::Start() {
  // VlipTimerV2::Update keeps InRec at 1 while time remains, then sets InRec 0 and InReward 1.
  switch (StageFromFlags(PlayerPrefs::GetInt(pref::InRec), PlayerPrefs::GetInt(pref::InReward))) {
    case VlipStage::Recording:
      timerVlipObject->SetActive(true);
      timerVlipPanel->SetActive(true);
      break;
    case VlipStage::ResultPending:
      rewardVlipObject->SetActive(true);
      rewardVlipPanel->SetActive(true);
      break;
    case VlipStage::Idle:
      break;
  }
}

std::string_view CategoryNameKey(int32_t category) {
  // Checked before the cast, since -1 as size_t would index far outside the table.
  if (!catalog::ValidCategory(category)) return {};
  return catalog::kCategories[static_cast<size_t>(category)].nameKey;
}

void NewVlipCategoryText::OnEnable() {
  const std::string_view key = CategoryNameKey(PlayerPrefs::GetInt(pref::SelectedCategory));
  // An empty key clears the caption without a lookup.
  categoryText->text = key.empty() ? std::string() : Localization::Get(key);
}

}  // namespace vz
