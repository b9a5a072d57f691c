// Panel behaviours shared by every screen: panels sliding and fading in and out, the back key,
// controls switched off while a panel is open, delayed close buttons, bobbing arrows and the
// click squeeze. Each is a small component wired by the scene builders. Distances are in canvas
// units (the reference size), so a panel starts and ends off screen at any window size.
#pragma once

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/ui.h"

namespace vz {

inline constexpr float kPanelSlideOutSeconds = 0.5f;  // Open_Panel_Anim::ClosePanel

class Open_Panel_Anim : public Component {
 public:
  VZ_COMPONENT(Open_Panel_Anim)

  Ref<GameObject> box;
  Ref<CanvasGroup> backgroud;

  void OnEnable() override;
  void ClosePanel();  // slides out, then deactivates its own object
};

// One press of the back key is handled once, by the handler of the open panel drawn on top:
// the back-key handlers below take part while they are active, each for its panel (a handler
// with no panel, such as the exit question's, stands under every open panel). So back over a
// panel opened from another closes the top one only, whichever handler runs first in the frame.
namespace BackKey {
void Join(Component& handler, const Ref<GameObject>* panel);
void Leave(const Component& handler);
// True when this frame's press is `handler`'s: pressed, not handled yet, and no other open
// panel with a handler is drawn over `handler`'s. The press is then handled.
bool Take(const Component& handler);
}  // namespace BackKey

// The back key closes `panel` (checked every frame while this component's object is active).
class Back_Gesture_Close_Panel : public Component {
 public:
  VZ_COMPONENT(Back_Gesture_Close_Panel)

  Ref<GameObject> panel;

  void OnEnable() override { BackKey::Join(*this, &panel); }
  void OnDisable() override { BackKey::Leave(*this); }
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

// Shows `closeButton` 3 s after every opening of the panel that carries it (hidden until then).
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

// ---- Back key ----------------------------------------------------------------------------

// The back key closes `panelToClose` (checked after every frame).
class BackGesture : public Component {
 public:
  VZ_COMPONENT(BackGesture)

  Ref<GameObject> panelToClose;

  void OnEnable() override { BackKey::Join(*this, &panelToClose); }
  void OnDisable() override { BackKey::Leave(*this); }
  void LateUpdate() override;
};

// The back key opens the exit question. A back press in the frame in which this handler came
// back (a panel carrying Disable_exitPanel_gesture just closed on that press) is the panel's,
// not a second request to leave.
class backGestureScript : public Component {
 public:
  VZ_COMPONENT(backGestureScript)

  Ref<GameObject> exitPanel;

  void OnEnable() override;
  void OnDisable() override { BackKey::Leave(*this); }
  void LateUpdate() override;

 private:
  int enabledFrame_ = -1;
};

class LoadingScreen_wardrobeSave;

// The back key saves and leaves the wardrobe.
class ExitGestureScript : public Component {
 public:
  VZ_COMPONENT(ExitGestureScript)

  Ref<LoadingScreen_wardrobeSave> wardrobeSave;

  void OnEnable() override { BackKey::Join(*this, nullptr); }
  void OnDisable() override { BackKey::Leave(*this); }
  void LateUpdate() override;

 private:
  bool left_ = false;  // one leave per life: the scene is already on its way out
};

// ---- Off while a panel is open -----------------------------------------------------------

class DisableScrollRect : public Component {
 public:
  VZ_COMPONENT(DisableScrollRect)

  Ref<ScrollRect> objectWithScrollRect;

  void OnEnable() override;
  void OnDisable() override;
};

class DisableSettingsButton : public Component {
 public:
  VZ_COMPONENT(DisableSettingsButton)

  Ref<GameObject> settingsButton;

  void OnEnable() override;
  void OnDisable() override;
};

class Disable_TopPanelScript : public Component {
 public:
  VZ_COMPONENT(Disable_TopPanelScript)

  Ref<GameObject> topPanel;

  void OnEnable() override;
  void OnDisable() override;
};

// Hides the back-key exit handler while the panel is open, so back closes the panel instead of
// asking to leave the game.
class Disable_exitPanel_gesture : public Component {
 public:
  VZ_COMPONENT(Disable_exitPanel_gesture)

  Ref<GameObject> exitPanelManager;

  void OnEnable() override;
  void OnDisable() override;
};

// ---- Simple operations bound to buttons --------------------------------------------------

class ActivatePanel : public Component {
 public:
  VZ_COMPONENT(ActivatePanel)

  Ref<GameObject> PanelDaAttivare;

  void AttivaPanel();
};

class Open_Panel : public Component {
 public:
  VZ_COMPONENT(Open_Panel)

  Ref<GameObject> panel;

  void ApriPanel();
};

class ClosePanel : public Component {
 public:
  VZ_COMPONENT(ClosePanel)

  Ref<GameObject> panel;

  void Close();
};

// ---- Sliding and fading panels -----------------------------------------------------------

// Fades the backdrop in and slides `panel` in from the right; closing slides it back out.
class RightPanel_Animation : public Component {
 public:
  VZ_COMPONENT(RightPanel_Animation)

  Ref<GameObject> panel;
  Ref<CanvasGroup> backgroud;

  void OnEnable() override;
  void ClosePanel();
};

// A page that slides in over `prevPanel`; closing it brings the previous page back.
class x_asix_PanelAnimation : public Component {
 public:
  VZ_COMPONENT(x_asix_PanelAnimation)

  Ref<GameObject> panel;
  Ref<GameObject> prevPanel;
  Ref<GameObject> previusPanel;

  void OnEnable() override;
  void ClosePanel();
};

// A page that slides out to the left to make room for `nextPanel`, and back in.
class nextPanelXAsix : public Component {
 public:
  VZ_COMPONENT(nextPanelXAsix)

  Ref<GameObject> panel;
  Ref<GameObject> nextPanel;

  void ClosePanel();
  void BackOpenPanel();
};

// A tap-to-continue page that drops away and opens `nextPanel`.
class TapPerContinuareAnimation : public Component {
 public:
  VZ_COMPONENT(TapPerContinuareAnimation)

  Ref<GameObject> panel;
  Ref<GameObject> nextPanel;

  void ClosePanel();
};

// The exit question: pops in at once; closing pops it away; CloseGame quits.
class ExitPanel_Animation : public Component {
 public:
  VZ_COMPONENT(ExitPanel_Animation)

  Ref<GameObject> exitPanel;
  Ref<CanvasGroup> background;

  void OnEnable() override;
  void CloseExitPanel();
  void CloseGame();
};

// ---- Bobbing arrows ----------------------------------------------------------------------

// Moves `ImageToMove` between two heights (1 s each way) for as long as it is active; a new
// cycle starts from the first height. Stepped per frame (no tween, nothing allocated), so an
// arrow on screen through a steady frame costs only its move.
// Project addition: The one bobbing arrow that the named arrows and the hint arrow set up.
class BobbingArrow : public Component {
 public:
  Ref<GameObject> ImageToMove;
  bool isActive = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // Settle: each way slows into its height (the panels' ease); Swing: eases in and out, so the
  // two ways make one smooth swing.
  enum class Ease { Settle, Swing };
  BobbingArrow(float firstY, float secondY, Ease ease = Ease::Settle)
      : firstY_(firstY), secondY_(secondY), ease_(ease) {}
  void SetHeights(float firstY, float secondY) {
    firstY_ = firstY;
    secondY_ = secondY;
  }

 private:
  float firstY_, secondY_;
  Ease ease_;
  bool begun_ = false;  // the way under way started from where the arrow stood
  bool second_ = false;
  float t_ = 0, from_ = 0;
};

class Down_Up_ArrowAnimation : public BobbingArrow {
 public:
  VZ_COMPONENT(Down_Up_ArrowAnimation)
  Down_Up_ArrowAnimation() : BobbingArrow(-109, -119) {}
};

class Up_DownAnimation : public BobbingArrow {
 public:
  VZ_COMPONENT(Up_DownAnimation)
  Up_DownAnimation() : BobbingArrow(-177, -168) {}
};

// A hint's arrow: out `distance` along where it points and back to where it rests, one smooth
// swing every 2 s. Its resting place is taken once, so a hint shown again bobs from the same
// place, and it is put back there when the hint hides.
// Project addition: A first-vlip hint's arrow swinging out and back from where it rests.
class HintArrowBob : public BobbingArrow {
 public:
  VZ_COMPONENT(HintArrowBob)
  float direction = -1;  // -1: the arrow points down, 1: up
  float distance = 14;   // canvas units

  HintArrowBob() : BobbingArrow(0, 0, Ease::Swing) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool rested_ = false;
  float rest_ = 0;
};

// ---- Choices -----------------------------------------------------------------------------

// Shows the check mark while its button is the current choice (not interactable).
// Project addition: The check mark on the current choice of a set of choice buttons.
class ChoiceMark : public Component {
 public:
  VZ_COMPONENT(ChoiceMark)
  Ref<Button> button;
  Ref<GameObject> mark;
  void LateUpdate() override {
    Button* b = button.Get();
    GameObject* m = mark.Get();
    if (!b || !m) return;
    const bool chosen = !b->interactable;
    if (m->activeSelf() != chosen) m->SetActive(chosen);
  }
};

}  // namespace vz
