// Tweens: a list advanced at step 7 from game time. Each tween keeps its start time, so
// it moves by the game time that passed since it was made, whatever the frame rate.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vz {

// The input is clamped first, so a value slightly outside 0..1 is harmless. The exponential curves
// never reach their ends by themselves: InExpo at 0 would give 2^-10, about 0.001. That is why
// those ends are returned directly.
float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InExpo:
      return t <= 0 ? 0 : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      // The two halves meet in the middle: at t = 0.5 the second gives 1 - 0.5 * 2^0 = 0.5. At t =
      // 0.25 the first gives 0.5 * 2^-5, about 0.016.
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                      : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::OutQuad:
      // Fast first, then slowing: t = 0.5 already gives 0.75.
      return t * (2.0f - t);
  }
  return t;
}

// A negative or NaN delay fails the comparison and becomes 0. StepTweens counts the delay from the
// tween's creation, not from this call.
TweenHandle& TweenHandle::setDelay(float seconds) {
  delay_ = seconds > 0 ? seconds : 0;
  return *this;
}
TweenHandle& TweenHandle::setEase(Ease ease) {
  ease_ = ease;
  return *this;
}
// Runs once, when the tween reaches its end; a tween that is cancelled or loses its target ends
// without it.
TweenHandle& TweenHandle::setOnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}
// Only Apply's Value case calls this; other kinds store it and never use it.
TweenHandle& TweenHandle::setOnUpdate(std::function<void(float)> fn) {
  onUpdate_ = std::move(fn);
  return *this;
}

// Gives the free functions in Tween and the world's step access to TweenHandle's private fields.
// Alpha tweens refer to group_, all other kinds to target_.
struct TweenAccess {
  // The world's list owns the handle through a unique_ptr, so the returned reference survives
  // growth of the list. Once finished, the handle is reset and reused, so a reference kept longer
  // may describe another tween.
  static TweenHandle& Make(TweenHandle::Kind kind, GameObject* target, CanvasGroup* group,
                           Vector3 to, float duration) {
    detail::World& w = detail::W();
    TweenHandle& t = w.NewTween();
    t.kind_ = kind;
    t.target_ = target;
    t.group_ = group;
    t.to_ = to;
    // Written as a negation so that NaN is caught too; `duration < 0` would let it through.
    if (!(duration >= 0)) {
      Debug::LogError("tween duration must not be negative: using 0");
      duration = 0;
    }
    t.duration_ = duration;
    return t;
  }
  // Single-number kinds travel in x with y and z at 0, so StepTweens can interpolate every kind
  // with the same vector arithmetic. The references are used unchecked: call Alive first.
  static Vector3 Read(const TweenHandle& t) {
    if (t.kind_ == TweenHandle::Kind::Alpha) return {t.group_.Get()->alpha, 0, 0};
    Transform& tr = t.target_.Get()->transform();
    switch (t.kind_) {
      case TweenHandle::Kind::MoveX:
        return {tr.localPosition.x, 0, 0};
      case TweenHandle::Kind::MoveY:
        return {tr.localPosition.y, 0, 0};
      case TweenHandle::Kind::MoveZ:
        return {tr.localPosition.z, 0, 0};
      case TweenHandle::Kind::Scale:
        return tr.localScale;
      case TweenHandle::Kind::RotateZ:
        return {tr.localEulerAngles().z, 0, 0};
      default:
        return t.from_;
    }
  }
  static void Apply(TweenHandle& t, Vector3 v) {
    if (t.kind_ == TweenHandle::Kind::Alpha) {
      t.group_.Get()->alpha = v.x;
      return;
    }
    Transform& tr = t.target_.Get()->transform();
    switch (t.kind_) {
      case TweenHandle::Kind::MoveX:
        tr.localPosition.x = v.x;
        break;
      case TweenHandle::Kind::MoveY:
        tr.localPosition.y = v.x;
        break;
      case TweenHandle::Kind::MoveZ:
        tr.localPosition.z = v.x;
        break;
      case TweenHandle::Kind::Scale:
        tr.localScale = v;
        break;
      case TweenHandle::Kind::RotateZ: {
        // Only z is replaced; x and y are written back as read.
        Vector3 e = tr.localEulerAngles();
        e.z = v.x;
        tr.SetLocalEulerAngles(e);
        break;
      }
      case TweenHandle::Kind::Value:
        if (t.onUpdate_) t.onUpdate_(v.x);
        break;
      default:
        break;
    }
  }
  // fromSet_ keeps StepTweens from calling Read, which has no property to read for a value tween.
  static void SetFrom(TweenHandle& t, float from) {
    t.from_ = {from, 0, 0};
    t.fromSet_ = true;
  }
  // Only sets the flag. The list keeps its length, so Cancel can be called from a callback while
  // StepTweens is walking it.
  static void Finish(TweenHandle& t) { t.finished_ = true; }
  static bool Alive(const TweenHandle& t) {
    return t.kind_ == TweenHandle::Kind::Alpha ? bool(t.group_) : bool(t.target_);
  }
  static GameObject* Owner(const TweenHandle& t) {
    if (t.kind_ == TweenHandle::Kind::Alpha) {
      CanvasGroup* g = t.group_.Get();
      return g ? &g->gameObject() : nullptr;
    }
    return t.target_.Get();
  }
};

namespace detail {

// Takes a spare handle if there is one; StepTweens reset it to defaults before storing it, so no
// old callback or delay remains.
TweenHandle& World::NewTween() {
  if (spareTweens.empty()) {
    tweens.push_back(std::make_unique<TweenHandle>());
    // Room for every handle made so far, so that keeping a finished one never allocates (this
    // frame makes a handle anyway; the frames that only finish tweens must not).
    const size_t made = tweens.size() + spareTweens.size();
    // With 5 handles made and room for 4, this reserves 10, so the next five new handles need no
    // further growth here.
    if (spareTweens.capacity() < made) spareTweens.reserve(made * 2);
  } else {
    tweens.push_back(std::move(spareTweens.back()));
    spareTweens.pop_back();
  }
  TweenHandle& t = *tweens.back();
  t.id_ = nextTweenId;
  // Goes back to 1 after the largest int, since signed overflow is undefined.
  nextTweenId = nextTweenId == std::numeric_limits<int>::max() ? 1 : nextTweenId + 1;
  t.startTime_ = gameTime;
  return t;
}

// The first pass advances tweens and runs callbacks; the second compacts the list. Nothing is
// removed during the first pass, so indices stay valid even when a callback adds tweens.
void World::StepTweens() {
  size_t n = tweens.size();  // tweens made during this step start next frame
  if (n == 0) return;
  bool anyFinished = false;
  for (size_t i = 0; i < n; ++i) {
    TweenHandle& t = *tweens[i];
    if (t.finished_) {
      anyFinished = true;
      continue;
    }
    if (!TweenAccess::Alive(t)) {  // died with its target
      t.finished_ = true;
      anyFinished = true;
      continue;
    }
    double elapsed = gameTime - t.startTime_;
    // The tolerance absorbs rounding: 0.3f is slightly more than 0.3, so without it a tween could
    // start a frame late.
    if (elapsed + 1e-5 < t.delay_) continue;
    if (!t.begun_) {
      t.begun_ = true;
      if (!t.fromSet_) t.from_ = TweenAccess::Read(t);
      // From 350 to 10 the difference is -340, so the goal becomes 370 and the object turns 20
      // degrees forward.
      if (t.kind_ == TweenHandle::Kind::RotateZ) {
        // The angle reads back in 0..360: turn the short way, as the tween package does.
        // A target far away (or not finite) must not make this loop for ever.
        float d = t.to_.x - t.from_.x;
        if (std::isfinite(d)) {
          // From 10 to 1000 the difference 990 leaves 270, so the goal is 280; the loop below then
          // makes it -80, a turn of 90 degrees backward.
          if (std::fabs(d) > 720) t.to_.x = t.from_.x + std::fmod(d, 360.0f);
          while (t.to_.x - t.from_.x > 180) t.to_.x -= 360;
          while (t.from_.x - t.to_.x > 180) t.to_.x += 360;
        }
      }
    }
    double active = elapsed - t.delay_;
    // A zero duration ends in its first active step and never reaches the division.
    float u = (t.duration_ <= 0 || active + 1e-5 >= t.duration_)
                  ? 1.0f
                  : static_cast<float>(active / t.duration_);
    float e = u >= 1 ? 1.0f : Evaluate(t.ease_, u);
    Vector3 v = u >= 1 ? t.to_ : t.from_ + (t.to_ - t.from_) * e;  // the end value exactly
    try {
      TweenAccess::Apply(t, v);
    } catch (...) {
      ReportException("tween update");
    }
    if (u >= 1) {
      // Set before the callback, so IsTweening and activeCount no longer count this tween when the
      // callback asks.
      t.finished_ = true;
      anyFinished = true;
      if (t.onComplete_) {
        auto fn = t.onComplete_;  // the callback may add tweens (reallocating the list)
        try {
          fn();
        } catch (...) {
          ReportException("tween completion");
        }
      }
    }
  }
  if (!anyFinished) return;
  // The running ones keep their order; the finished ones are cleared (their references and
  // callbacks released) and kept for reuse.
  size_t kept = 0;
  // Runs to the current size rather than n, so tweens added by callbacks in the first pass are
  // kept.
  for (size_t i = 0; i < tweens.size(); ++i) {
    if (tweens[i]->finished_) {
      *tweens[i] = TweenHandle{};
      spareTweens.push_back(std::move(tweens[i]));
    } else {
      // With B finished in A, B, C, the handle C moves to index 1 and kept ends at 2.
      if (kept != i) tweens[kept] = std::move(tweens[i]);
      ++kept;
    }
  }
  // Drops the tail, whose pointers have all been moved out.
  tweens.resize(kept);
}

}  // namespace detail

namespace Tween {
TweenHandle& MoveLocalX(GameObject& target, float to, float duration) {
  return TweenAccess::Make(TweenHandle::Kind::MoveX, &target, nullptr, {to, 0, 0}, duration);
}
// The goal goes in x for this axis too, because Apply reads v.x for every single-number kind.
TweenHandle& MoveLocalY(GameObject& target, float to, float duration) {
  return TweenAccess::Make(TweenHandle::Kind::MoveY, &target, nullptr, {to, 0, 0}, duration);
}
TweenHandle& MoveLocalZ(GameObject& target, float to, float duration) {
  return TweenAccess::Make(TweenHandle::Kind::MoveZ, &target, nullptr, {to, 0, 0}, duration);
}
TweenHandle& Scale(GameObject& target, Vector3 to, float duration) {
  return TweenAccess::Make(TweenHandle::Kind::Scale, &target, nullptr, to, duration);
}
TweenHandle& RotateLocalZ(GameObject& target, float toDegrees, float duration) {
  return TweenAccess::Make(TweenHandle::Kind::RotateZ, &target, nullptr, {toDegrees, 0, 0},
                           duration);
}
TweenHandle& Alpha(CanvasGroup& target, float to, float duration) {
  return TweenAccess::Make(TweenHandle::Kind::Alpha, nullptr, &target, {to, 0, 0}, duration);
}
TweenHandle& Value(GameObject& owner, float from, float to, float duration) {
  TweenHandle& t =
      TweenAccess::Make(TweenHandle::Kind::Value, &owner, nullptr, {to, 0, 0}, duration);
  TweenAccess::SetFrom(t, from);
  return t;
}
// Owner maps an alpha tween to the object holding its group, so those are matched as well.
void Cancel(GameObject& target) {
  auto* w = detail::WorldOrNull();
  if (!w) return;
  for (auto& t : w->tweens)
    if (TweenAccess::Owner(*t) == &target) TweenAccess::Finish(*t);  // erased at the next step 7
}
// A tween still waiting for its delay counts as running.
bool IsTweening(const GameObject& target) {
  auto* w = detail::WorldOrNull();
  if (!w) return false;
  for (auto& t : w->tweens)
    if (!t->finished() && TweenAccess::Owner(*t) == &target) return true;
  return false;
}
int activeCount() {
  auto* w = detail::WorldOrNull();
  if (!w) return 0;
  int n = 0;
  for (auto& t : w->tweens)
    if (!t->finished()) ++n;
  return n;
}
}  // namespace Tween

}  // namespace vz
