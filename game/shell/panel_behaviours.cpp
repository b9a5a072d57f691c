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

}  // namespace vz
