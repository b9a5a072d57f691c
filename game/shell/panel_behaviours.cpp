// Panel motion in canvas units; the back key's close.
#include "game/shell/panel_behaviours.h"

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

}  // namespace vz
