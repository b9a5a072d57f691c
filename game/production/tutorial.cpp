// The first-vlip hint chain. The hints show only while no vlip has been published
// (`uploadedVlipsTemp` 0): a player who finished the tutorial never sees them again.
#include "game/production/tutorial.h"

#include "engine/tween.h"
#include "game/production/category_choice.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"
#include "platform/prefs.h"

namespace vz {

void CloseFirstVlipTutorialTab::Start() {
  // The listener checks this reference on each tap, so it calls `Close` only while the component
  // can still be reached.
  Ref<CloseFirstVlipTutorialTab> self(this);
  newVlipButton->AddListener([self] {
    if (self) self->Close();
  });
}

void CloseFirstVlipTutorialTab::Close() {
  if (!newVliptutorialTab->activeSelf()) return;
  StartCoroutine(ClosePanel());
}

Sequence CloseFirstVlipTutorialTab::ClosePanel() {
  // The fade is optional: a tab without a CanvasGroup still goes through the wait and the swap
  // below.
  if (CanvasGroup* group = newVliptutorialTab->GetComponent<CanvasGroup>())
    Tween::Alpha(*group, 0, 0.5f);
  co_await Wait{0.2f};
  newVliptutorialTab->SetActive(false);
  registraNuovoVlipTab->SetActive(true);
}

// Polls instead of waiting for an event: each frame returns early until the recording tab and its
// parents are all active.
void RegistraVlipScript::Update() {
  if (!registrazioneVlipTab->activeInHierarchy()) return;
  registrazioneVlipTutorialTab->SetActive(false);
  inRegistrazioneTabTutorial->SetActive(true);
}

void RewardTutorial::Update() {
  if (!rewardPanel->activeInHierarchy()) return;
  inRegistrazioneTutorialPanel->SetActive(false);
  rewardTutorialPanel->SetActive(true);
}

// Acts on the panel being closed, so it must start running only once the reward panel is up;
// otherwise its first `Update` would already record the tutorial as done.
void TutorialFinishedScript::Update() {
  if (rewardPanel->activeInHierarchy()) return;
  rewardTutorialTab->SetActive(false);
  PlayerPrefs::SetInt(pref::TutorialDone, 1);
}

FirstVlipHint HintOnEntry(int32_t uploadedVlips, int32_t inRec, int32_t inReward) {
  if (uploadedVlips != 0) return FirstVlipHint::None;
  switch (StageFromFlags(inRec, inReward)) {
    case VlipStage::Recording:
      return FirstVlipHint::Recording;
    case VlipStage::ResultPending:
      return FirstVlipHint::Result;
    case VlipStage::Idle:
      break;
  }
  // Both flags set is a stuck state that shows no panel: no hint either.
  if (inRec == 1 || inReward == 1) return FirstVlipHint::None;
  // Reached only when the stage is idle and neither flag is 1, for example with 0, 0, 0.
  return FirstVlipHint::NewVlip;
}

void FirstVlipTutorialStart::Start() {
  const FirstVlipHint hint =
      HintOnEntry(tempVar->uploadedVlipsTemp, PlayerPrefs::GetInt(pref::InRec),
                  PlayerPrefs::GetInt(pref::InReward));
  newVlipTab->SetActive(hint == FirstVlipHint::NewVlip);
  // Off on every entry, as no hint value stands for it; `ClosePanel` is what turns such a tab on.
  registraTab->SetActive(false);
  inRegistrazioneTab->SetActive(hint == FirstVlipHint::Recording);
  rewardTab->SetActive(hint == FirstVlipHint::Result);
}

// Changes only the alpha and leaves the hint's active state alone, so a hint that is switched on
// comes back when the panel reopens.
void HintFollowsPanel::LateUpdate() {
  const float alpha = panel->activeInHierarchy() ? 1.0f : 0.0f;
  if (hint->alpha != alpha) hint->alpha = alpha;
}

}  // namespace vz
