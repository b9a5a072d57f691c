// Panel behaviours shared by the room's panels: a box sliding in from below the canvas over a
// fading backdrop, and the back key closing a panel. Distances are in canvas units (the reference
// height), so a panel starts and ends off screen at any window size.
#pragma once

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/ui.h"

namespace vz {

class Open_Panel_Anim : public Component {
 public:
  VZ_COMPONENT(Open_Panel_Anim)

  Ref<GameObject> box;
  Ref<CanvasGroup> backgroud;

  void OnEnable() override;
  void ClosePanel();  // slides out, then deactivates its own object
};

// The back key closes `panel` (checked every frame while this component's object is active).
class Back_Gesture_Close_Panel : public Component {
 public:
  VZ_COMPONENT(Back_Gesture_Close_Panel)

  Ref<GameObject> panel;

  void Update() override;
};

// A tapped control squeezes and springs back (0.2 s); taps during the effect do not restart it.
class ScaleEffect_OnClick : public Component {
 public:
  VZ_COMPONENT(ScaleEffect_OnClick)

  Ref<GameObject> clapperBoard;
  bool isActive = false;

  void ScaleOnClick();
  void OnDisable() override;  // a stopped effect leaves the control at its full size

 private:
  Sequence Squeeze();
};

// Shows `button` 3 s after the component first runs (once per life of the component).
class ActivateAfterSeconds : public Component {
 public:
  VZ_COMPONENT(ActivateAfterSeconds)

  Ref<GameObject> button;

  void Start() override;

 private:
  Sequence ShowLater();
};

// Shows `closeButton` 3 s after every opening of the panel that carries it.
class ActiveCloseButtonAfterSeconds : public Component {
 public:
  VZ_COMPONENT(ActiveCloseButtonAfterSeconds)

  Ref<GameObject> closeButton;

  void OnEnable() override;

 private:
  Sequence ShowLater();
};

// While the panel carrying it is open, `buttonToDisable` takes no taps.
class DisableButton : public Component {
 public:
  VZ_COMPONENT(DisableButton)

  Ref<Button> buttonToDisable;

  void OnEnable() override;
  void OnDisable() override;
};

// While the panel carrying it is open, the room's other entry points take no taps (the shop
// button is left as it is).
class Disable_otherButton : public Component {
 public:
  VZ_COMPONENT(Disable_otherButton)

  Ref<Button> shopButton, upgradeButton, wardrobeButton, roomButton;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetInteractable(bool on);
};

}  // namespace vz
