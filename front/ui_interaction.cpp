/*
 * Turns the frame's touches into slider values and list coasting. AfterFrame gives a new touch to
 * a slider or else a scroll view, feeds later phases to the drag with the same finger id, and
 * drops the drag when the finger lifts or disappears. A fast lift hands the drag's velocity to the
 * single inertia slot, which then scrolls that list frame by frame until it slows or stops moving.
 */
#include "front/ui_interaction.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"

namespace vz::front {

float SliderValueAt(const Slider& s, const Rect& r, float x) {
  // The whole rect is the handle's travel, as the runtime maps a tap on a slider.
  const float t = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
  // For x 100, width 200 and values 0 to 10, a pointer at 150 gives t 0.25 and value 2.5; a rect
  // without width gives minValue.
  return s.minValue + (s.maxValue - s.minValue) * t;
}

void UiInteraction::Reset() {
  sliders_.clear();
  scrolls_.clear();
  inertia_ = {};
}

void UiInteraction::AfterFrame(float dt) {
  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const TouchPoint& t = Input::GetTouch(i);
    if (t.phase == TouchPhase::Began) {
      // The loops below handle the new drag in this same pass, so a press moves the handle at
      // once.
      if (auto* s = dynamic_cast<Slider*>(UI::SelectableAt(t.position)); s && s->IsInteractable()) {
        sliders_.push_back({t.fingerId, Ref<Slider>(s)});
      } else if (ScrollRect* sr = UI::ScrollRectAt(t.position)) {
        scrolls_.push_back({t.fingerId, Ref<ScrollRect>(sr), {}});
        if (inertia_.scroll == sr) inertia_ = {};  // a touch catches a coasting list
      }
    }
    for (auto it = sliders_.begin(); it != sliders_.end();) {
      if (it->finger != t.fingerId) {
        ++it;
        continue;
      }
      Slider* s = it->slider.Get();
      if (s && s->IsInteractable())
        if (auto* rt = s->gameObject().GetComponent<RectTransform>())
          s->SetValue(SliderValueAt(*s, UI::ScreenRect(*rt), t.position.x));
      if (!s || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
        it = sliders_.erase(it);
      else
        ++it;
    }
    for (auto it = scrolls_.begin(); it != scrolls_.end();) {
      if (it->finger != t.fingerId) {
        ++it;
        continue;
      }
      if (t.phase == TouchPhase::Moved && dt > 0) {
        const Vector2 v = t.deltaPosition / dt;
        // From rest, 12 pixels in 0.02 s is 600 px/s: the smoothed speed becomes 360, then 504
        // after a second such move.
        it->velocity = it->velocity * 0.4f + v * 0.6f;
      } else if (t.phase == TouchPhase::Stationary) {
        it->velocity = it->velocity * 0.5f;  // holding still before lifting: no flick
      }
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        if (it->scroll && Length(it->velocity) > 60.0f) inertia_ = {it->scroll, it->velocity};
        it = scrolls_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Fingers that vanished without an Ended (a scene change) end their drags.
  const auto gone = [&](int finger) {
    for (int i = 0; i < n; ++i)
      if (Input::GetTouch(i).fingerId == finger) return false;
    return true;
  };
  std::erase_if(sliders_, [&](const SliderDrag& d) { return gone(d.finger); });
  std::erase_if(scrolls_, [&](const ScrollDrag& d) { return gone(d.finger); });

  if (ScrollRect* sr = inertia_.scroll.Get(); sr && dt > 0) {
    if (!sr->gameObject().activeInHierarchy()) {
      inertia_ = {};
      return;
    }
    const float before[2] = {sr->horizontalNormalizedPosition, sr->verticalNormalizedPosition};
    sr->ScrollBy(inertia_.velocity * dt);
    // The power of dt makes the slowdown independent of frame rate: 600 px/s falls to 81 after one
    // second.
    inertia_.velocity = inertia_.velocity * std::pow(decelerationRate, dt);
    const bool stuck = before[0] == sr->horizontalNormalizedPosition &&
                       before[1] == sr->verticalNormalizedPosition;
    if (Length(inertia_.velocity) < 10.0f || stuck) inertia_ = {};
  } else if (!inertia_.scroll) {
    inertia_ = {};
  }
}

}  // namespace vz::front
