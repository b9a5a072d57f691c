// UI control model: layout of RectTransforms on the reference canvas, the canvas to
// screen mapping, hit-testing for taps and the controls' own small logic.
#include "engine/ui.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/world.h"

namespace vz {

namespace {

// A RectTransform's coordinate frame in canvas space with y up: canvas point =
// origin + scale * local, and its own rect in local units.
struct Frame {
  // Where the pivot lies on the canvas; local coordinates are measured from it.
  Vector2 origin;
  // Product of the local scales from the canvas down to this object.
  Vector2 scale{1, 1};
  Rect local;  // x, y = bottom-left corner, y up
};

Frame CanvasFrame() {
  const float h = UI::CanvasHeight();
  return {{kCanvasWidth * 0.5f, h * 0.5f}, {1, 1}, {-kCanvasWidth * 0.5f, -h * 0.5f, kCanvasWidth, h}};
}

// g's frame from its RectTransform inside its parent's frame `pf`.
Frame LocalFrame(const GameObject& g, const RectTransform* rt, const Frame& pf) {
  const Rect& p = pf.local;
  float ax0 = p.x + rt->anchorMin.x * p.w, ax1 = p.x + rt->anchorMax.x * p.w;
  float ay0 = p.y + rt->anchorMin.y * p.h, ay1 = p.y + rt->anchorMax.y * p.h;
  float w = ax1 - ax0 + rt->sizeDelta.x;
  float h = ay1 - ay0 + rt->sizeDelta.y;
  Vector3 lp = g.transform().localPosition;
  Vector2 pivotPos{ax0 + rt->pivot.x * (ax1 - ax0) + lp.x, ay0 + rt->pivot.y * (ay1 - ay0) + lp.y};
  Frame f;
  f.origin = {pf.origin.x + pf.scale.x * pivotPos.x, pf.origin.y + pf.scale.y * pivotPos.y};
  Vector3 ls = g.transform().localScale;
  f.scale = {pf.scale.x * ls.x, pf.scale.y * ls.y};
  f.local = {-rt->pivot.x * w, -rt->pivot.y * h, w, h};
  return f;
}

// The frame at `t`, found from `t` up: objects with a RectTransform nest their frames, those
// with neither it nor a Canvas are passed through, and a Canvas (or the top) is the canvas's
// own frame. Each object's components are looked at once, and the frames are then laid from
// the top down, as the nesting has them.
Frame FrameFrom(const Transform* t) {
  struct Link {
    const GameObject* object;
    const RectTransform* rt;
  };
  constexpr size_t kDeepest = 64;
  std::array<Link, kDeepest> chain;
  size_t n = 0;
  for (; t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    const uint8_t roles = detail::World::UiRoles(g);
    if (roles & detail::kUiCanvas) break;
    if (!(roles & detail::kUiRect)) continue;
    const auto* rt = static_cast<const RectTransform*>(detail::World::FirstRect(g));
    if (n == kDeepest) {
      // Deeper than any screen is built: the frame above is worked out the same way, again.
      Frame above = FrameFrom(t);
      for (size_t i = n; i-- > 0;) above = LocalFrame(*chain[i].object, chain[i].rt, above);
      return above;
    }
    chain[n++] = {&g, rt};
  }
  Frame f = CanvasFrame();
  for (size_t i = n; i-- > 0;) f = LocalFrame(*chain[i].object, chain[i].rt, f);
  return f;
}

Frame ParentFrameOf(const GameObject& g) {
  return FrameFrom(g.transform().parent());
}

Frame FrameOf(const GameObject& g) {
  return FrameFrom(&g.transform());
}

Rect ToCanvasRect(const Frame& f) {
  float x0 = f.origin.x + f.scale.x * f.local.x;
  float x1 = f.origin.x + f.scale.x * (f.local.x + f.local.w);
  float y0 = f.origin.y + f.scale.y * f.local.y;
  float y1 = f.origin.y + f.scale.y * (f.local.y + f.local.h);
  float left = std::min(x0, x1), right = std::max(x0, x1);
  float bottom = std::min(y0, y1), top = std::max(y0, y1);
  return {left, UI::CanvasHeight() - top, right - left, top - bottom};
}

template <class F>
bool AllGroups(const GameObject& g, F pred) {
  for (const Transform* t = &g.transform(); t; t = t->parent()) {
    if (!(detail::World::UiRoles(t->gameObject()) & detail::kUiGroup)) continue;
    for (const auto& c : t->gameObject().components())
      if (auto* cg = ComponentCast<CanvasGroup>(c.get()); cg && cg->enabled() && !pred(*cg))
        return false;
  }
  return true;
}

// The topmost tap target under a screen point: a raycast-target graphic, a control or a
// scroll view. One walk from the roots down carries what each object inherits from above (its
// parent's frame, the sorting order, whether a group lets taps through, whether a scroll view
// clips it away), so every object is laid out once per call instead of once per ancestor.
// The topmost is the last in hierarchy order of the hits of the highest sorting order, so the
// walk goes from the last object back (children before their parent, the last child first):
// the first hit of an order no canvas exceeds ends it, and after a hit a subtree without a
// canvas of its own is passed by unless it lies on a higher order.
const GameObject* TopTargetAt(Vector2 screen) {
  Vector2 cp = UI::ScreenToCanvas(screen);
  const GameObject* best = nullptr;
  int bestOrder = 0;
  // The viewports of the scroll views on the path down, innermost first.
  struct Clip {
    const GameObject* viewport;
    const Clip* outer;
  };
  struct Above {
    Frame frame;     // what ParentFrameOf gives the children
    int order;       // nearest Canvas's sorting order
    bool blocked;    // a group above lets taps through
    bool clipped;    // outside the viewport of a scroll view above
    const Clip* clips;
  };
  detail::World& w = detail::W();
  w.EnsureOrder();
  // With the order snapshot fresh, a subtree without a RectTransform holds no tap target, and
  // its canvases are every canvas there is.
  const bool pruned = !w.orderDirty;
  int highest = std::numeric_limits<int>::max();
  if (pruned) {
    highest = 0;  // outside every canvas
    for (const Component* c : w.canvases)
      if (c->gameObject().activeInHierarchy())  // the walk passes inactive objects by
        highest = std::max(highest, static_cast<const Canvas*>(c)->sortingOrder);
  }
  bool done = false;
  auto walk = [&](auto& self, GameObject& g, const Above& above) -> void {
    if (!g.activeInHierarchy()) return;
    if (pruned && !detail::World::UiBelow(g)) return;
    // Met after a hit, with no canvas on it or below to lift it higher: nothing here can take
    // the hit's place.
    if (best && pruned && above.order <= bestOrder && !detail::World::CanvasBelow(g)) return;
    const Canvas* canvas = nullptr;
    const RectTransform* rt = nullptr;
    const ScrollRect* scroll = nullptr;
    bool target = false, passes = false;
    if (detail::World::UiRoles(g) != 0) {
      for (const auto& up : g.components()) {
        const Component* c = up.get();
        const uint8_t r = detail::World::UiRoles(*c);
        if (r == 0) continue;
        if (!canvas && (r & detail::kUiCanvas)) canvas = static_cast<const Canvas*>(c);
        if (!rt && (r & detail::kUiRect)) rt = static_cast<const RectTransform*>(c);
        const auto* sr = (r & detail::kUiScroll) ? static_cast<const ScrollRect*>(c) : nullptr;
        if (!scroll) scroll = sr;
        if (r & detail::kUiGroup) {
          const auto* cg = static_cast<const CanvasGroup*>(c);
          if (cg->enabled() && !cg->blocksRaycasts) passes = true;
        }
        if (!c->enabled()) continue;
        if (r & detail::kUiImage)
          target |= static_cast<const Image*>(c)->raycastTarget;
        else if (r & detail::kUiText)
          target |= static_cast<const Text*>(c)->raycastTarget;
        else if (sr || (r & detail::kUiSelectable))
          target = true;
      }
    }
    Above here = above;
    if (canvas) {
      here.frame = CanvasFrame();
      here.order = canvas->sortingOrder;
    } else if (rt) {
      here.frame = LocalFrame(g, rt, above.frame);
    }
    here.blocked = above.blocked || passes;
    const bool hit = target && rt && !above.clipped && !here.blocked;
    // Is this object the clip of a scroll view on the path (or its own, without a viewport)?
    bool clip = scroll && scroll->enabled() && (!scroll->viewport || scroll->viewport.Get() == &g);
    for (const Clip* k = above.clips; k && !clip; k = k->outer) clip = k->viewport == &g;
    if (clip && !here.clipped) {
      // RectOf the viewport: a viewport without a RectTransform clips nothing.
      here.clipped = rt && !ToCanvasRect(here.frame).Contains(cp);
    }
    Clip mine{nullptr, above.clips};
    if (scroll && scroll->enabled() && scroll->viewport && scroll->viewport.Get() != &g) {
      mine.viewport = scroll->viewport.Get();
      here.clips = &mine;
    }
    Transform& t = g.transform();
    for (size_t i = t.childCount(); i-- > 0 && !done;) self(self, t.GetChild(i).gameObject(), here);
    if (done || !hit) return;
    // Met after everything later in hierarchy order: only a higher order takes its place.
    if ((!best || here.order > bestOrder) && ToCanvasRect(here.frame).Contains(cp)) {
      best = &g;
      bestOrder = here.order;
      done = bestOrder >= highest;
    }
  };
  const Above root{CanvasFrame(), 0, false, false, nullptr};
  for (size_t i = w.sceneRoots.size(); i-- > 0 && !done;) walk(walk, *w.sceneRoots[i], root);
  for (size_t i = w.persistentRoots.size(); i-- > 0 && !done;)
    walk(walk, *w.persistentRoots[i], root);
  return best;
}

}  // namespace

// ------------------------------------------------------------ RectTransform

Vector2 RectTransform::anchoredPosition() const {
  Vector3 p = transform().localPosition;
  return {p.x, p.y};
}
void RectTransform::SetAnchoredPosition(Vector2 p) {
  transform().localPosition.x = p.x;
  transform().localPosition.y = p.y;
}
Rect RectTransform::CanvasRect() const {
  return ToCanvasRect(FrameOf(gameObject()));
}
Vector2 RectTransform::RectSize() const {
  Frame f = FrameOf(gameObject());
  return {f.local.w, f.local.h};
}
void RectTransform::CanvasRectAndSize(Rect& rect, Vector2& size) const {
  const Frame f = FrameOf(gameObject());
  rect = ToCanvasRect(f);
  size = {f.local.w, f.local.h};
}

// ------------------------------------------------------------ controls

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && UI::GroupsAllowInteraction(gameObject());
}

// The order sets the priority: disabled hides pressed, and pressed hides selected.
Color Selectable::CurrentColor() const {
  if (!IsInteractable()) return colors.disabledColor;
  if (pressed_) return colors.pressedColor;
  if (selected) return colors.selectedColor;
  return colors.normalColor;
}

void Button::AddListener(std::function<void()> fn) {
  listeners_.push_back(std::move(fn));
}
void Button::RemoveAllListeners() {
  listeners_.clear();
}
// The guarded way in; Invoke runs the listeners even when the button is not interactable.
void Button::Click() {
  if (!IsInteractable()) return;
  Invoke();
}
// Each listener has its own try block, so one that throws does not stop the rest. A listener added
// during the run is first called next time, and one removed during it still runs.
void Button::Invoke() {
  auto snapshot = listeners_;  // a listener may change the list
  std::string where;
  for (auto& fn : snapshot) {
    try {
      if (fn) fn();
    } catch (...) {
      detail::ReportException("a listener of button '" + gameObject().Path() + "'");
    }
  }
}

// Swapped limits are accepted, and NaN becomes the lower limit.
float Slider::Constrain(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}
void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
}
void Slider::SetValue(float v) {
  v = Constrain(v);
  // Compared after constraining, so dragging on past an end does not notify again.
  if (v == value_) return;
  // Stored before the listeners run, so they read the new value, and setting the same value from
  // inside one returns early.
  value_ = v;
  auto snapshot = listeners_;
  for (auto& fn : snapshot) {
    try {
      if (fn) fn(v);
    } catch (...) {
      detail::ReportException("a listener of slider '" + gameObject().Path() + "'");
    }
  }
}
// Also works with swapped limits: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75. An empty
// range gives 0 instead of dividing by zero.
float Slider::normalizedValue() const {
  float range = maxValue - minValue;
  return std::fabs(range) < 1e-12f ? 0 : Mathf::Clamp01((value_ - minValue) / range);
}
void Slider::AddListener(std::function<void(float)> fn) {
  listeners_.push_back(std::move(fn));
}
void Slider::RemoveAllListeners() {
  listeners_.clear();
}

namespace {
// One code point at s[i] and its length in bytes; a byte that starts no valid sequence stands
// for itself (one byte), so nothing is ever cut inside a sequence.
std::pair<char32_t, size_t> DecodeAt(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // The leading bits give the length: 0 is one byte, 110 two, 1110 three, 11110 four. A stray
  // continuation byte gives 0 and is returned alone below, as is a sequence cut off by the end of
  // the string.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return {c, 1};
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return {c, 1};
    // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 = 233, the
    // letter é.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  return {cp, n};
}

// Code points that belong to the character before them: combining marks, variation selectors,
// skin-tone modifiers and emoji tags (enough of the Unicode cluster rules for names).
bool Extends(char32_t cp) {
  // The last test is the zero-width joiner itself; the code point after it is handled by
  // afterJoiner in CutToCharacters.
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
         (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
         (cp >= 0xFE20 && cp <= 0xFE2F) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F) ||
         (cp >= 0xE0100 && cp <= 0xE01EF) || cp == 0x200D;
}
bool RegionalIndicator(char32_t cp) {
  return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}
}  // namespace

// Counts characters as a reader sees them but cuts at a byte index, always between whole
// characters as counted here. A limit of 0 or less means no limit.
std::string CutToCharacters(std::string s, int limit) {
  if (limit <= 0) return s;
  // A character of more code points than this counts as several: a text of nothing but
  // stacked accents must not slip past the limit as "one character".
  constexpr int kMaxCodePointsPerCharacter = 16;
  int count = 0;
  int length = 0;            // code points in the current character
  bool afterJoiner = false;  // a zero-width joiner glues the next code point on
  bool openFlag = false;     // one regional indicator waiting for its pair
  for (size_t i = 0; i < s.size();) {
    auto [cp, n] = DecodeAt(s, i);
    // The first code point starts a character even if it is a combining mark. For "e", a combining
    // acute accent and "x" with limit 1, the accent joins the "e" and the "x" is cut, leaving 3
    // bytes.
    bool starts = count == 0 || length >= kMaxCodePointsPerCharacter ||
                  !(afterJoiner || Extends(cp) || (openFlag && RegionalIndicator(cp)));
    if (starts) {
      // Checked only when another character would start, so marks that follow the last permitted
      // one are kept.
      if (count == limit) {
        s.resize(i);
        break;
      }
      ++count;
      length = 0;
      // Flags are pairs of regional indicators: the first opens, the second closes, and a third
      // starts a new character, so four count as two.
      openFlag = RegionalIndicator(cp);
    } else if (RegionalIndicator(cp)) {
      openFlag = false;
    }
    ++length;
    afterJoiner = cp == 0x200D;
    i += n;
  }
  return s;
}

void InputField::SetText(std::string t) {
  // Cut before comparing, so typing beyond the limit leaves the text equal and notifies nobody.
  t = CutToCharacters(std::move(t), characterLimit);
  if (t == text) return;
  text = std::move(t);
  auto snapshot = changed_;
  for (auto& fn : snapshot) {
    try {
      // Listeners receive the field itself by reference: if one calls SetText, those after it see
      // the newer text.
      if (fn) fn(text);
    } catch (...) {
      detail::ReportException("a listener of input field '" + gameObject().Path() + "'");
    }
  }
}
void InputField::AddListener(std::function<void(const std::string&)> fn) {
  changed_.push_back(std::move(fn));
}
void InputField::AddEndEditListener(std::function<void(const std::string&)> fn) {
  endEdit_.push_back(std::move(fn));
}
void InputField::RemoveAllListeners() {
  changed_.clear();
  endEdit_.clear();
}
// Focus is cleared first, so listeners already see the field unfocused. They run whether or not
// the text changed.
void InputField::EndEdit() {
  isFocused = false;
  auto snapshot = endEdit_;
  for (auto& fn : snapshot) {
    try {
      if (fn) fn(text);
    } catch (...) {
      detail::ReportException("an end-edit listener of input field '" + gameObject().Path() + "'");
    }
  }
}

namespace {
// Null when the chosen object has no RectTransform; both callers check for that.
const RectTransform* RectOf(const Ref<GameObject>& r, const GameObject& fallback) {
  const GameObject* g = r ? r.Get() : &fallback;
  return g->GetComponent<RectTransform>();
}
}  // namespace

// Places the content from the normalized positions, overriding its position on each scrolling
// axis. To scroll from code, change those positions, not the content's transform.
void ScrollRect::LateUpdate() {
  horizontalNormalizedPosition = Mathf::Clamp01(horizontalNormalizedPosition);
  verticalNormalizedPosition = Mathf::Clamp01(verticalNormalizedPosition);
  GameObject* c = content.Get();
  if (!c) return;
  const RectTransform* crt = c->GetComponent<RectTransform>();
  const RectTransform* vrt = RectOf(viewport, gameObject());
  if (!crt || !vrt) return;
  Rect cr = crt->CanvasRect(), vr = vrt->CanvasRect();
  Frame pf = ParentFrameOf(*c);
  // A parent scale of nearly zero would make the division below blow up.
  if (vertical && std::fabs(pf.scale.y) > 1e-9f) {
    float overflow = std::max(0.0f, cr.h - vr.h);
    // 1 shows the top and 0 the bottom. With content 500 high in a viewport 200 high at y = 100,
    // the overflow is 300, so 0 wants the top at -200, which puts the content's bottom at 300,
    // level with the viewport's. Shorter content has no overflow and stays at the top.
    float wantedTop = vr.y - (1 - verticalNormalizedPosition) * overflow;
    c->transform().localPosition.y -= (wantedTop - cr.y) / pf.scale.y;  // canvas y runs down
  }
  if (horizontal && std::fabs(pf.scale.x) > 1e-9f) {
    float overflow = std::max(0.0f, cr.w - vr.w);
    // Here 0 is the left end, so the overflow is multiplied by the position directly.
    float wantedLeft = vr.x - horizontalNormalizedPosition * overflow;
    c->transform().localPosition.x += (wantedLeft - cr.x) / pf.scale.x;
  }
}

// Changes only the normalized positions; LateUpdate then moves the content.
void ScrollRect::ScrollBy(Vector2 screenDelta) {
  GameObject* c = content.Get();
  if (!c || !isActiveAndEnabled()) return;
  const RectTransform* crt = c->GetComponent<RectTransform>();
  const RectTransform* vrt = RectOf(viewport, gameObject());
  if (!crt || !vrt) return;
  Rect cr = crt->CanvasRect(), vr = vrt->CanvasRect();
  Vector2 d = screenDelta / UI::CanvasScale();
  float oy = cr.h - vr.h, ox = cr.w - vr.w;
  // Dividing by the overflow makes the content follow the finger: 30 units upward with an overflow
  // of 300 lowers the position by 0.1, which LateUpdate turns into 30 units. Content that fits is
  // skipped, which also avoids dividing by zero.
  if (vertical && oy > 0)
    verticalNormalizedPosition = Mathf::Clamp01(verticalNormalizedPosition + d.y / oy);
  if (horizontal && ox > 0)
    horizontalNormalizedPosition = Mathf::Clamp01(horizontalNormalizedPosition - d.x / ox);
}

// ------------------------------------------------------------ UI

namespace UI {

float CanvasHeightFor(Vector2 screen) {
  // NaN and non-positive sizes fail both tests and keep the reference shape.
  if (!(screen.x > 0) || !(screen.y > 0)) return kCanvasHeight;
  const float h = kCanvasWidth * (screen.y / screen.x);
  if (!(h > kCanvasHeight)) return kCanvasHeight;
  return h < kCanvasMaxHeight ? h : kCanvasMaxHeight;
}

float CanvasHeight() {
  const detail::World* w = detail::WorldOrNull();
  return w ? w->canvasHeight : kCanvasHeight;
}

void SetCanvasHeight(float height) {
  detail::World* w = detail::WorldOrNull();
  if (!w) return;
  if (!(height > kCanvasHeight)) height = kCanvasHeight;  // NaN too
  w->canvasHeight = height < kCanvasMaxHeight ? height : kCanvasMaxHeight;
}

float CanvasScale() {
  Vector2 s = Input::screenSize();
  return std::min(s.x / kCanvasWidth, s.y / CanvasHeight());
}

Vector2 CanvasToScreen(Vector2 p) {
  Vector2 s = Input::screenSize();
  float k = CanvasScale();
  return {(s.x - kCanvasWidth * k) * 0.5f + p.x * k, (s.y - CanvasHeight() * k) * 0.5f + p.y * k};
}

Rect CanvasToScreen(Rect r) {
  Vector2 o = CanvasToScreen(Vector2{r.x, r.y});
  float k = CanvasScale();
  return {o.x, o.y, r.w * k, r.h * k};
}

Vector2 ScreenToCanvas(Vector2 p) {
  Vector2 s = Input::screenSize();
  float k = CanvasScale();
  return {(p.x - (s.x - kCanvasWidth * k) * 0.5f) / k,
          (p.y - (s.y - CanvasHeight() * k) * 0.5f) / k};
}

Rect ScreenRect(const RectTransform& rt) {
  return CanvasToScreen(rt.CanvasRect());
}

LayoutFrame CanvasLayoutFrame() {
  const Frame f = CanvasFrame();
  return {f.origin, f.scale, f.local};
}

LayoutFrame ChildLayoutFrame(const GameObject& g, const RectTransform& rt,
                             const LayoutFrame& parent) {
  const Frame f = LocalFrame(g, &rt, Frame{parent.origin, parent.scale, parent.local});
  return {f.origin, f.scale, f.local};
}

Rect LayoutScreenRect(const LayoutFrame& f) {
  return CanvasToScreen(ToCanvasRect(Frame{f.origin, f.scale, f.local}));
}

bool MayHoldUi(const GameObject& g) {
  const detail::World* w = detail::WorldOrNull();
  return !w || w->orderDirty || detail::World::UiBelow(g);
}

float EffectiveAlpha(const GameObject& g) {
  float a = 1;
  for (const Transform* t = &g.transform(); t; t = t->parent()) {
    if (!(detail::World::UiRoles(t->gameObject()) & detail::kUiGroup)) continue;
    for (const auto& c : t->gameObject().components())
      if (auto* cg = ComponentCast<CanvasGroup>(c.get()); cg && cg->enabled()) a *= cg->alpha;
  }
  return a;
}

bool GroupsAllowInteraction(const GameObject& g) {
  return AllGroups(g, [](const CanvasGroup& cg) { return cg.interactable; });
}

int SortingOrderOf(const GameObject& g) {
  if (const Canvas* c = g.GetComponentInParent<Canvas>()) return c->sortingOrder;
  return 0;
}

namespace {
Selectable* SelectableOver(const GameObject* top) {
  if (!top) return nullptr;
  for (const Transform* t = &top->transform(); t; t = t->parent()) {
    if (!(detail::World::UiRoles(t->gameObject()) & detail::kUiSelectable)) continue;
    for (const auto& c : t->gameObject().components())
      if (auto* s = ComponentCast<Selectable>(c.get()); s && s->enabled())
        return s->IsInteractable() ? s : nullptr;
  }
  return nullptr;
}

ScrollRect* ScrollRectOver(const GameObject* top) {
  if (!top) return nullptr;
  for (const Transform* t = &top->transform(); t; t = t->parent()) {
    if (!(detail::World::UiRoles(t->gameObject()) & detail::kUiScroll)) continue;
    if (auto* s = t->gameObject().GetComponent<ScrollRect>(); s && s->isActiveAndEnabled())
      return s;
  }
  return nullptr;
}
}  // namespace

Selectable* SelectableAt(Vector2 screenPoint) {
  return SelectableOver(TopTargetAt(screenPoint));
}

Button* ButtonAt(Vector2 screenPoint) {
  return ComponentCast<Button>(SelectableAt(screenPoint));
}

ScrollRect* ScrollRectAt(Vector2 screenPoint) {
  return ScrollRectOver(TopTargetAt(screenPoint));
}

}  // namespace UI

namespace detail {
uint8_t UiRolesOf(const Component& c) {
  uint8_t r = 0;
  if (IsA<Canvas>(c)) r |= kUiCanvas;
  if (IsA<RectTransform>(c)) r |= kUiRect;
  if (IsA<ScrollRect>(c)) r |= kUiScroll;
  if (IsA<CanvasGroup>(c)) r |= kUiGroup;
  if (IsA<Image>(c)) r |= kUiImage;
  if (IsA<Text>(c)) r |= kUiText;
  if (IsA<Selectable>(c)) r |= kUiSelectable;
  return r;
}

void PressTargetsAt(Vector2 screenPoint, Selectable*& control, ScrollRect*& scroll) {
  const GameObject* top = TopTargetAt(screenPoint);
  control = UI::SelectableOver(top);
  scroll = UI::ScrollRectOver(top);
}
}  // namespace detail

}  // namespace vz
