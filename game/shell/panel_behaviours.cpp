// Panel motion in canvas units, back-key handlers, open-while-active toggles, delays, arrows.
#include "game/shell/panel_behaviours.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "game/state/save_points.h"
#include "platform/os.h"

namespace vz {

void Open_Panel_Anim::OnEnable() {
  // An opening during the last close's slide: that slide's end must not switch this one off.
  Tween::Cancel(*box);
  // Stops a fade-out still running from the last close, which would otherwise keep pulling the
  // alpha towards 0 while the new fade raises it to 1.
  Tween::Cancel(backgroud->gameObject());
  const float height = UI::ReferenceSize().y;
  backgroud->alpha = 0;
  Tween::Alpha(*backgroud, 1, 0.5f);
  // The box is placed below the screen before its tween is set up. With a reference height of 1920
  // it starts at y = -1905 and rises to 0. During the 0.1 s delay it waits there while the
  // backdrop already fades in.
  box->transform().localPosition = Vector3{0, 15 - height, 0};
  Tween::MoveLocalY(*box, 0, 0.5f).setEase(Ease::OutExpo).setDelay(0.1f);
}

// Fade and slide share kPanelSlideOutSeconds, the time Room_UI::CloseLater also waits. The object
// stays active until the slide ends.
void Open_Panel_Anim::ClosePanel() {
  const float height = UI::ReferenceSize().y;
  Tween::Alpha(*backgroud, 0, kPanelSlideOutSeconds);
  // The callback runs half a second later, so it holds a Ref it can test instead of `this`, which
  // may be gone by then.
  Ref<GameObject> self(gameObject());
  Tween::MoveLocalY(*box, -height, kPanelSlideOutSeconds)
      .setEase(Ease::InExpo)
      .setOnComplete([self] {
        if (self) self->SetActive(false);
      });
}

void Back_Gesture_Close_Panel::Update() {
  // Switching the panel off can run OnDisable and so BackKey::Leave, which edits the handler list.
  // That is fine here because Take has returned and no longer points into the list.
  if (BackKey::Take(*this)) panel->SetActive(false);
}

void ScaleEffect_OnClick::ScaleOnClick() {
  if (isActive) return;
  StartCoroutine(Squeeze());
}

// Each tween takes 0.04 s inside a 0.1 s wait, so the control shrinks to 80 %, holds for about
// 0.06 s, then grows back. isActive stays true for the whole 0.2 s, which is what makes
// ScaleOnClick ignore further taps.
Sequence ScaleEffect_OnClick::Squeeze() {
  isActive = true;
  Tween::Scale(*clapperBoard, {0.8f, 0.8f, 1}, 0.04f);
  co_await Wait{0.1f};
  Tween::Scale(*clapperBoard, {1, 1, 1}, 0.04f);
  co_await Wait{0.1f};
  isActive = false;
}

void ScaleEffect_OnClick::OnDisable() {
  // If the effect is stopped half way, Squeeze never reaches its last line. Without this reset
  // isActive would stay true and block every later tap.
  isActive = false;
  if (!clapperBoard) return;
  // Cancelled before the scale is restored, so a running tween cannot overwrite the full size.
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
  // Hidden at every opening, so each one waits its own three seconds.
  if (closeButton) closeButton->SetActive(false);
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
  // Unwired or destroyed buttons come out as null and are skipped, so a scene need not have all
  // three.
  for (Button* b : {upgradeButton.Get(), wardrobeButton.Get(), roomButton.Get()})
    if (b) b->interactable = on;
}

// ---- Back key ----------------------------------------------------------------------------

namespace BackKey {
namespace {

struct Handler {
  // A Ref, so a destroyed component reads as null and its entry is dropped at the next Join or
  // Leave.
  Ref<Component> handler;
  // Points at the handler's own Ref field, not at the panel, so a panel wired or changed after
  // Join is still seen. It is valid only while the handler lives, hence the handler test before
  // each use.
  const Ref<GameObject>* panel;  // inside the handler; nullptr: under every panel
};

// Few handlers are active at once; they join and leave as panels open and close.
std::vector<Handler>& Handlers() {
  static std::vector<Handler> handlers;
  return handlers;
}

// Where `go` comes in hierarchy order: the persistent set first, then the scene, each parent
// before its children.
void HierarchyKey(const GameObject& go, std::vector<size_t>& key) {
  // The callers reuse their vectors, so the last key has to go first.
  key.clear();
  const Transform* t = &go.transform();
  for (;; t = t->parent()) {
    key.push_back(t->GetSiblingIndex());
    if (!t->parent()) break;
  }
  // The loop stops at the root, so this asks the root whether it is persistent. Pushed last, it
  // becomes the first element after the reverse: a third child (index 2) of scene root 4 gives 2,
  // 4, 1 and ends as {1, 4, 2}.
  key.push_back(t->gameObject().persistent() ? 0 : 1);
  std::reverse(key.begin(), key.end());
}

// The window draws a higher canvas over a lower one, and within one sorting order what comes
// later in hierarchy order over what comes before.
bool DrawnOver(const GameObject& a, const GameObject& b) {
  const int oa = UI::SortingOrderOf(a), ob = UI::SortingOrderOf(b);
  if (oa != ob) return oa > ob;
  // Static so their storage is reused between comparisons; the function must therefore not run on
  // two threads at once.
  static std::vector<size_t> ka, kb;
  HierarchyKey(a, ka);
  HierarchyKey(b, kb);
  // Vectors compare element by element and a prefix counts as smaller. A parent {1, 4} is less
  // than its child {1, 4, 2}, so the child is drawn over it.
  return kb < ka;
}

GameObject* OpenPanel(const Handler& h) {
  // The handler is tested before `panel` is followed, because that pointer leads into the
  // handler's memory.
  if (!h.handler || !h.panel) return nullptr;
  GameObject* panel = h.panel->Get();
  return panel && panel->activeInHierarchy() ? panel : nullptr;
}

}  // namespace

void Join(Component& handler, const Ref<GameObject>* panel) {
  // Leaving first keeps one entry per handler, even when it joins twice, and clears out dead
  // entries on the way.
  Leave(handler);
  Handlers().push_back({Ref<Component>(&handler), panel});
}

void Leave(const Component& handler) {
  auto& all = Handlers();
  std::erase_if(all, [&](const Handler& h) { return !h.handler || h.handler.Get() == &handler; });
}

bool Take(const Component& handler) {
  if (!Input::backPressed()) return false;
  // Points into the vector, so nothing in this function may add or remove handlers while it is in
  // use.
  const Handler* mine = nullptr;
  for (const Handler& h : Handlers())
    if (h.handler && h.handler.Get() == &handler) mine = &h;
  if (!mine) return false;
  GameObject* own = OpenPanel(*mine);
  // `own` is null in two cases: the handler has no panel, or its panel is closed. Only the second
  // ends here; a handler without a panel goes on to the loop.
  if (mine->panel && !own) return false;  // its panel is closed: nothing of its to close
  for (const Handler& h : Handlers()) {
    GameObject* other = OpenPanel(h);
    // Two handlers may share one panel. Neither blocks the other, and the first to ask takes the
    // press.
    if (!other || other == own) continue;
    // With no panel of its own, a handler gives way to every open panel that has one.
    if (!own || DrawnOver(*other, *own)) return false;  // the press is the panel's on top
  }
  // The press is claimed only here. The earlier returns leave it untouched for the handler it
  // belongs to.
  return Input::UseBack();
}

}  // namespace BackKey

void BackGesture::LateUpdate() {
  if (BackKey::Take(*this)) panelToClose->SetActive(false);
}

void backGestureScript::OnEnable() {
  BackKey::Join(*this, nullptr);
  enabledFrame_ = Time::frameCount();
}

void backGestureScript::LateUpdate() {
  // The frame test comes first so that Take is not called, and the press not used up, in the frame
  // this handler was enabled.
  if (enabledFrame_ == Time::frameCount() || !BackKey::Take(*this)) return;
  exitPanel->SetActive(true);
}

void ExitGestureScript::LateUpdate() {
  // left_ is tested before Take, so once leaving has begun this handler claims no further presses.
  if (left_ || !BackKey::Take(*this)) return;
  left_ = true;
  wardrobeSave->EsciDalWardrobe();
}

// ---- Off while a panel is open -----------------------------------------------------------

void DisableScrollRect::OnEnable() {
  if (objectWithScrollRect) objectWithScrollRect->SetEnabled(false);
}

void DisableScrollRect::OnDisable() {
  if (objectWithScrollRect) objectWithScrollRect->SetEnabled(true);
}

void DisableSettingsButton::OnEnable() {
  if (settingsButton) settingsButton->SetActive(false);
}

void DisableSettingsButton::OnDisable() {
  if (settingsButton) settingsButton->SetActive(true);
}

void Disable_TopPanelScript::OnEnable() {
  if (topPanel) topPanel->SetActive(false);
}

void Disable_TopPanelScript::OnDisable() {
  if (topPanel) topPanel->SetActive(true);
}

void Disable_exitPanel_gesture::OnEnable() {
  if (exitPanelManager) exitPanelManager->SetActive(false);
}

void Disable_exitPanel_gesture::OnDisable() {
  // Switching the manager back on runs OnEnable of a backGestureScript on it, which notes the
  // frame and so ignores the press that closed this panel.
  if (exitPanelManager) exitPanelManager->SetActive(true);
}

// ---- Simple operations -------------------------------------------------------------------

void ActivatePanel::AttivaPanel() {
  PanelDaAttivare->SetActive(true);
}

void Open_Panel::ApriPanel() {
  panel->SetActive(true);
}

void ClosePanel::Close() {
  panel->SetActive(false);
}

// ---- Sliding and fading panels -----------------------------------------------------------

namespace {
// Deactivates `self` once a close tween ends (unless it is gone by then).
std::function<void()> DeactivateWhenDone(GameObject& self) {
  // The Ref is copied into the callback, since the `self` parameter is out of reach by the time
  // the tween ends.
  return [ref = Ref<GameObject>(&self)] {
    if (ref) ref->SetActive(false);
  };
}
}  // namespace

void RightPanel_Animation::OnEnable() {
  backgroud->alpha = 0;
  Tween::Alpha(*backgroud, 1, 0.5f);
  // No start position is set: the panel slides from wherever the scene or the last ClosePanel left
  // it.
  Tween::MoveLocalX(*panel, 0, 0.1f).setEase(Ease::InOutExpo).setDelay(0.1f);
}

void RightPanel_Animation::ClosePanel() {
  // Out by the screen's height, as on the phone: more than its width, so surely off screen.
  const float height = UI::ReferenceSize().y;
  Tween::Alpha(*backgroud, 0, 0.5f);
  Tween::MoveLocalX(*panel, height, 0.5f)
      .setEase(Ease::InExpo)
      .setOnComplete(DeactivateWhenDone(gameObject()));
}

void x_asix_PanelAnimation::OnEnable() {
  Tween::MoveLocalX(*panel, 0, 0.3f).setEase(Ease::InOutExpo).setDelay(0.1f);
}

void x_asix_PanelAnimation::ClosePanel() {
  const float height = UI::ReferenceSize().y;
  Tween::MoveLocalX(*panel, height, 0.5f)
      .setEase(Ease::InExpo)
      .setOnComplete(DeactivateWhenDone(gameObject()));
  // Two separate fields: previusPanel is the object switched on, prevPanel the one that moves.
  // Both happen at once, so the old page comes in while this one is still leaving.
  previusPanel->SetActive(true);
  Tween::MoveLocalX(*prevPanel, 0, 0.3f).setEase(Ease::InExpo);
}

void nextPanelXAsix::ClosePanel() {
  const float width = UI::ReferenceSize().x;
  Tween::MoveLocalX(*panel, -width, 0.5f)
      .setEase(Ease::InExpo)
      .setOnComplete(DeactivateWhenDone(gameObject()));
  nextPanel->SetActive(true);
}

void nextPanelXAsix::BackOpenPanel() {
  // The next page vanishes at once, without a slide, while this one moves back to x = 0.
  nextPanel->SetActive(false);
  Tween::MoveLocalX(*panel, 0, 0.5f).setEase(Ease::InExpo);
}

void TapPerContinuareAnimation::ClosePanel() {
  const float height = UI::ReferenceSize().y;
  Tween::MoveLocalY(*panel, -height, 0.5f)
      .setEase(Ease::InExpo)
      .setOnComplete(DeactivateWhenDone(gameObject()));
  nextPanel->SetActive(true);
}

void ExitPanel_Animation::OnEnable() {
  Tween::Scale(*exitPanel, {1, 1, 1}, 0.01f);
  background->alpha = 0;
  Tween::Alpha(*background, 1, 0.01f);
}

void ExitPanel_Animation::CloseExitPanel() {
  Tween::Alpha(*background, 0, 0.01f);
  // At 0.01 s this is shorter than a frame at 60 per second, so the panel seems to vanish.
  // OnEnable scales it back to 1 at the next opening.
  Tween::Scale(*exitPanel, {0.01f, 0.01f, 0.01f}, 0.01f)
      .setOnComplete(DeactivateWhenDone(gameObject()));
}

void ExitPanel_Animation::CloseGame() {
  OS::Quit();
}

// ---- Bobbing arrows ----------------------------------------------------------------------

void BobbingArrow::OnEnable() {
  isActive = true;
  // Makes the next Update read the start height from where the arrow stands then.
  begun_ = false;
  second_ = false;
  t_ = 0;
}

void BobbingArrow::OnDisable() {
  isActive = false;
}

void BobbingArrow::Update() {
  GameObject* arrow = ImageToMove.Get();
  if (!isActive || !arrow) return;
  Vector3& at = arrow->transform().localPosition;
  if (!begun_) {
    begun_ = true;
    from_ = at.y;
  }
  t_ += Time::deltaTime();
  // Clamped so that a late frame cannot carry the arrow past its target.
  const float u = std::min(t_, 1.0f);  // a second each way
  // Both curves run from 0 to 1. The cosine one is at 0.5 half way and is slow at both ends, so
  // the turn shows no jerk.
  const float k = ease_ == Ease::Settle ? Evaluate(vz::Ease::OutQuad, u)
                                        : 0.5f - 0.5f * std::cos(u * 3.14159265f);
  const float to = second_ ? secondY_ : firstY_;
  // Half way from -109 to -119 on the swing curve, k = 0.5 gives -114.
  at.y = from_ + (to - from_) * k;
  if (t_ >= 1) {
    // Keeps the excess instead of resetting to 0: at t_ = 1.02 the next way starts at 0.02, so the
    // rhythm does not drift with the frame rate.
    t_ -= 1;
    from_ = to;
    second_ = !second_;
  }
}

void HintArrowBob::OnEnable() {
  if (GameObject* arrow = ImageToMove.Get(); arrow && !rested_) {
    rested_ = true;
    rest_ = arrow->transform().localPosition.y;
  }
  // Worked out at each showing, so a changed direction or distance takes effect. At rest 40,
  // pointing down by 14, the arrow goes to 26 and back to 40.
  SetHeights(rest_ + direction * distance, rest_);
  BobbingArrow::OnEnable();
}

void HintArrowBob::OnDisable() {
  BobbingArrow::OnDisable();
  if (GameObject* arrow = ImageToMove.Get(); arrow && rested_)
    arrow->transform().localPosition.y = rest_;
}

}  // namespace vz
