// The result panel's looks: the verdict ribbon of a for-you or doubled result, the card rising
// in with the chat starting once the result is drawn, and the confetti popping in.
#pragma once

#include <cstddef>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "game/chat/chat_feed.h"
#include "game/look/palette.h"
#include "game/production/video_results.h"
#include "game/shell/sound_effects.h"

namespace vz {

inline constexpr Color kPerTeInk{0.42f, 0.26f, 0.02f, 1};  // the for-you ribbon's ink

inline constexpr Color kPerTeRibbon = look::colors::kGold;

// The verdict ribbon turns gold, with stars, for a for-you result; a doubled result shows its
// banner where the doubling control was.
// Project addition: The verdict ribbon of a for-you result and the banner of a doubled one.
class ResultVerdictLook : public Component {
 public:
  VZ_COMPONENT(ResultVerdictLook)
  Ref<Reward_Script> reward;
  Ref<Image> ribbon;
  Ref<Text> verdict;
  Ref<GameObject> stars;
  Ref<GameObject> doubledBanner;

  void LateUpdate() override {
    Reward_Script* r = reward.Get();
    Image* image = ribbon.Get();
    if (!r || !image) return;
    const bool perTe = r->perTeOutcome;
    const Color want = perTe ? kPerTeRibbon : look::colors::kPrimary;
    if (image->color.r != want.r || image->color.g != want.g || image->color.b != want.b)
      image->color = want;
    if (Text* t = verdict.Get()) {
      const Color ink = perTe ? kPerTeInk : look::colors::kPaper;
      if (t->color.r != ink.r || t->color.g != ink.g || t->color.b != ink.b) t->color = ink;
    }
    if (GameObject* s = stars.Get(); s && s->activeSelf() != perTe) s->SetActive(perTe);
    const bool doubled = r->watchedAdReward;
    if (GameObject* d = doubledBanner.Get(); d && d->activeSelf() != doubled) d->SetActive(doubled);
  }
};

// Opening: the card rises from below the canvas while the backdrop fades in; and the chat
// starts one frame later, once the result it reads has been drawn.
// Project addition: The result card rises in and the chat starts once the result is drawn.
class ResultPanelOpening : public Component {
 public:
  VZ_COMPONENT(ResultPanelOpening)
  Ref<GameObject> box;
  Ref<CanvasGroup> backdrop;
  Ref<AvviaGeneraCommenti> chatStarter;
  bool chatPending = false;

  void OnEnable() override {
    sfx::Play(sfx::kRecordingDone);
    if (backdrop) {
      backdrop->alpha = 0;
      Tween::Alpha(*backdrop, 1, 0.4f);
    }
    if (GameObject* b = box.Get()) {
      b->transform().localPosition.y = -UI::CanvasHeight();  // a whole screen below
      Tween::MoveLocalY(*b, 0, 0.5f).setEase(Ease::OutExpo).setDelay(0.05f);
    }
    chatPending = true;
  }
  void Update() override {
    if (!chatPending) return;
    chatPending = false;
    if (AvviaGeneraCommenti* s = chatStarter.Get()) s->StartGeneraCommenti();
  }
};

// The celebration's confetti pop in one after the other each time a result opens.
// Project addition: The result's confetti pieces pop in one after another.
class ConfettiPop : public Component {
 public:
  VZ_COMPONENT(ConfettiPop)
  void OnEnable() override {
    Transform& t = transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
      GameObject& piece = t.GetChild(i).gameObject();
      piece.transform().localScale = {0, 0, 1};
      Tween::Scale(piece, {1, 1, 1}, 0.35f)
          .setEase(Ease::OutQuad)
          .setDelay(0.3f + 0.05f * static_cast<float>(i));
    }
  }
};

}  // namespace vz
