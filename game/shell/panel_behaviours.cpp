// Panel motion in canvas units; the back key's close.
#include "game/shell/panel_behaviours.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween.h"

namespace vz {

void Open_Panel_Anim::OnEnable() {
  const float height = UI::ReferenceSize().y;
  backgroud->alpha = 0;
  Tween::Alpha(*backgroud, 1, 0.5f);
  box->transform().localPosition = Vector3{0, 15 - height, 0};
  Tween::MoveLocalY(*box, 0, 0.5f).setEase(Ease::OutExpo).setDelay(0.1f);
}

void Open_Panel_Anim::ClosePanel() {
  const float height = UI::ReferenceSize().y;
  Tween::Alpha(*backgroud, 0, 0.5f);
  Ref<GameObject> self(gameObject());
  Tween::MoveLocalY(*box, -height, 0.5f).setEase(Ease::InExpo).setOnComplete([self] {
    if (self) self->SetActive(false);
  });
}

void Back_Gesture_Close_Panel::Update() {
  if (Input::backPressed()) panel->SetActive(false);
}

void ScaleEffect_OnClick::ScaleOnClick() {
  if (isActive) return;
  StartCoroutine(Squeeze());
}

Sequence ScaleEffect_OnClick::Squeeze() {
  isActive = true;
  Tween::Scale(*clapperBoard, {0.8f, 0.8f, 1}, 0.04f);
  co_await Wait{0.1f};
  Tween::Scale(*clapperBoard, {1, 1, 1}, 0.04f);
  co_await Wait{0.1f};
  isActive = false;
}

void ScaleEffect_OnClick::OnDisable() {
  isActive = false;
  if (!clapperBoard) return;
  Tween::Cancel(*clapperBoard);
  clapperBoard->transform().localScale = {1, 1, 1};
}

void ActivateAfterSeconds::Start() {
  StartCoroutine(ShowLater());
}

Sequence ActivateAfterSeconds::ShowLater() {
  co_await Wait{3};
  if (button) button->SetActive(true);
}

void ActiveCloseButtonAfterSeconds::OnEnable() {
  StartCoroutine(ShowLater());
}

Sequence ActiveCloseButtonAfterSeconds::ShowLater() {
  co_await Wait{3};
  if (closeButton) closeButton->SetActive(true);
}

void DisableButton::OnEnable() {
  if (buttonToDisable) buttonToDisable->interactable = false;
}

void DisableButton::OnDisable() {
  if (buttonToDisable) buttonToDisable->interactable = true;
}

void Disable_otherButton::OnEnable() {
  Debug::Log("Disattivo tutti i pulsanti che non servono");
  SetInteractable(false);
}

void Disable_otherButton::OnDisable() {
  Debug::Log("Riattivo tutti i pulsanti...");
  SetInteractable(true);
}

void Disable_otherButton::SetInteractable(bool on) {
  for (Button* b : {upgradeButton.Get(), wardrobeButton.Get(), roomButton.Get()})
    if (b) b->interactable = on;
}

}  // namespace vz
