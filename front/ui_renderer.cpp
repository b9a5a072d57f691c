#include "front/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/time.h"
#include "front/draw_list.h"

namespace vz::front {
namespace {

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

constexpr Color kSliderTrack{0, 0, 0, 0.16f};
constexpr Color kAccent{0.26f, 0.52f, 0.96f, 1};
constexpr Color kFieldText{0.13f, 0.13f, 0.16f, 1};
constexpr Color kFieldBorder{0.55f, 0.58f, 0.65f, 1};
constexpr Color kFieldFocus{0.26f, 0.52f, 0.96f, 1};

// One pass over an object's components: the UI ones it carries.
struct Parts {
  Image* image = nullptr;
  Text* text = nullptr;
  Selectable* selectable = nullptr;
  Slider* slider = nullptr;
  InputField* field = nullptr;
  InputField* firstField = nullptr;  // what GetComponent<InputField> finds
  ScrollRect* scroll = nullptr;
  CanvasGroup* group = nullptr;
  RectTransform* rect = nullptr;
  RectTransform* firstRect = nullptr;  // the one its layout uses
  bool canvas = false;                 // a Canvas (on or off) starts a layout of its own
};

Parts PartsOf(const GameObject& go) {
  Parts p;
  for (const auto& c : go.components()) {
    Component* k = c.get();
    if (auto* i = ComponentCast<Image>(k)) {
      if (!p.image) p.image = i;
    } else if (auto* t = ComponentCast<Text>(k)) {
      if (!p.text) p.text = t;
    } else if (auto* rt = ComponentCast<RectTransform>(k)) {
      p.rect = rt;
      if (!p.firstRect) p.firstRect = rt;
    } else if (auto* g = ComponentCast<CanvasGroup>(k)) {
      p.group = g;
    } else if (auto* sr = ComponentCast<ScrollRect>(k)) {
      p.scroll = sr;
    } else if (auto* s = ComponentCast<Selectable>(k)) {
      if (!p.selectable) p.selectable = s;
      if (auto* sl = ComponentCast<Slider>(k)) p.slider = sl;
      if (auto* f = ComponentCast<InputField>(k)) {
        p.field = f;
        if (!p.firstField) p.firstField = f;
      }
    } else if (IsA<Canvas>(*k)) {
      p.canvas = true;
    }
  }
  return p;
}

// How much the UI ancestors' scales enlarge this rect on screen (1 at rest).
float ZoomOf(const UI::LayoutFrame& frame, const Rect& screen) {
  const Vector2 size{frame.local.w, frame.local.h};
  const float k = UI::CanvasScale();
  if (size.y > 0.5f && k > 0) return screen.h / (size.y * k);
  if (size.x > 0.5f && k > 0) return screen.w / (size.x * k);
  return 1;
}

TextAlign AlignOf(Text::Align a) {
  return a == Text::Left    ? TextAlign::Left
         : a == Text::Right ? TextAlign::Right
                            : TextAlign::Center;
}

}  // namespace

// Rects that don't overlap give a right edge left of the left one, or a bottom above the top.
// Callers test for that with Empty before drawing.
UiRenderer::Clip UiRenderer::Clip::Intersect(const Rect& r) const {
  return {std::max(x0, r.x), std::max(y0, r.y), std::min(x1, r.x + r.w), std::min(y1, r.y + r.h)};
}

void UiRenderer::FindCanvases(GameObject& go) {
  // A canvas without a RectTransform at or below it draws nothing.
  if (!go.activeInHierarchy() || !UI::MayHoldUi(go)) return;
  if (auto* c = go.GetComponent<Canvas>(); c && c->enabled()) {
    canvases_.push_back({&go, c->sortingOrder, canvases_.size()});
    return;  // nested canvases draw in place inside their parent
  }
  Transform& t = go.transform();
  for (size_t i = 0; i < t.childCount(); ++i) FindCanvases(t.GetChild(i).gameObject());
}

void UiRenderer::Draw(SDL_Renderer* renderer, TextCache& text, SpriteCache& sprites,
                      const UiPointer& pointer) {
  r_ = renderer;
  painter_.renderer = renderer;
  painter_.record = record_;
  text_ = &text;
  sprites_ = &sprites;
  pointer_ = &pointer;
  scale_ = UI::CanvasScale();
  focusedRect_ = {};
  ++frame_;
  textSlot_ = 0;
  dt_ = std::max(0.0f, Time::unscaledDeltaTime());
  // Forget the fades of controls not drawn for a while (gone, or hidden).
  if (frame_ % 120 == 0)
    std::erase_if(fades_, [this](const auto& e) {
      return !e.second.control || frame_ - e.second.seen > 120;
    });
  current_ = {-1, -1, -2, -2};  // forces the first SetClip through
  hovered_ = pointer.hovering ? UI::SelectableAt(pointer.position) : nullptr;
  canvases_.clear();
  for (GameObject* go : SceneManager::PersistentObjectsView()) FindCanvases(*go);
  for (GameObject* go : SceneManager::RootObjectsView()) FindCanvases(*go);
  // Ties keep tree order; std::sort with that index as last key, as stable_sort allocates.
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasRef& a, const CanvasRef& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  const Rect canvas = UI::CanvasToScreen(Rect{0, 0, kCanvasWidth, UI::CanvasHeight()});
  const Clip all{canvas.x, canvas.y, canvas.x + canvas.w, canvas.y + canvas.h};
  const UI::LayoutFrame top = UI::CanvasLayoutFrame();
  for (const CanvasRef& c : canvases_) {
    viewports_.clear();
    const Transform* parent = c.go->transform().parent();
    DrawNode(*c.go, 1.0f, all, top,
             parent ? parent->gameObject().GetComponent<InputField>() : nullptr);
  }
  painter_.Clip(nullptr);
}

TextSlot& UiRenderer::NextTextSlot() {
  if (textSlot_ == textSlots_.size()) textSlots_.emplace_back();
  return textSlots_[textSlot_++];
}

Color UiRenderer::Tint(const Selectable& s) {
  Color c = s.CurrentColor();
  // Highlighting gives way to the pressed and selected states, whose colour CurrentColor has
  // already supplied.
  if (&s == hovered_ && s.IsInteractable() && !s.pressed() && !s.selected)
    c = s.colors.highlightedColor;
  const float m = s.colors.colorMultiplier;
  // The multiplied channels are capped at 1 before they are compared and mixed, so a fade never
  // works towards a colour brighter than can be shown.
  const Color target{std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
                     std::min(1.0f, c.a * m)};
  // The tint cross-fades to a new state over the block's fade duration, as the phone
  // engine's buttons do. A control seen for the first time starts at its target.
  auto it = fades_.find(&s);
  // The map is keyed by address, which a new control can reuse after an old one is destroyed.
  // Comparing the stored Ref catches this, so the new control doesn't inherit the old one's fade.
  if (it == fades_.end() || it->second.control.Get() != &s) {
    fades_[&s] =
        Fade{Ref<Selectable>(const_cast<Selectable*>(&s)), target, target, target, 1, frame_};
    return target;
  }
  Fade& f = it->second;
  f.seen = frame_;
  if (!(target == f.to)) {  // a new state: fade from wherever the tint is now
    f.from = f.color;
    f.to = target;
    f.t = 0;
  }
  const float fade = s.colors.fadeDuration;
  // With a duration of 0.1 s and a dt of 0.02 s, t grows by 0.2 a call, starting with the call
  // that sees the new target. A duration of zero or less jumps straight to the target.
  f.t = fade > 0 ? std::min(1.0f, f.t + dt_ / fade) : 1.0f;
  const auto mix = [&](float a, float b) { return a + (b - a) * f.t; };
  f.color = {mix(f.from.r, f.to.r), mix(f.from.g, f.to.g), mix(f.from.b, f.to.b),
             mix(f.from.a, f.to.a)};
  return f.color;
}

void UiRenderer::DrawNode(GameObject& go, float alpha, Clip clip, const UI::LayoutFrame& above,
                          const InputField* parentField) {
  if (!go.activeSelf()) return;
  const Parts p = PartsOf(go);
  if (p.group && p.group->enabled()) alpha *= std::clamp(p.group->alpha, 0.0f, 1.0f);
  if (alpha <= 0.002f) return;  // nothing below can show

  // Laid out from the parent's frame: objects without a RectTransform pass it on.
  const UI::LayoutFrame frame = p.canvas      ? UI::CanvasLayoutFrame()
                                : p.firstRect ? UI::ChildLayoutFrame(go, *p.firstRect, above)
                                              : above;
  const Rect r = p.rect ? UI::LayoutScreenRect(frame) : Rect{};

  // A scroll view clips its content to its viewport (itself when none is set).
  if (!viewports_.empty() &&
      std::find(viewports_.begin(), viewports_.end(), &go) != viewports_.end())
    if (p.rect) clip = clip.Intersect(r);
  if (p.scroll) {
    GameObject* vp = p.scroll->viewport.Get();
    if (!vp || vp == &go) {
      if (p.rect) clip = clip.Intersect(r);
    } else {
      viewports_.push_back(vp);
    }
  }

  if (p.rect && !clip.Empty()) {
    const Color tint = p.selectable ? Tint(*p.selectable) : Color{1, 1, 1, 1};
    if (p.slider) {
      const Color fill = p.image && p.image->enabled() ? p.image->color : kAccent;
      DrawSlider(*p.slider, r, fill, alpha, clip);
    } else if (p.image && p.image->enabled()) {
      const Color c = p.image->color * tint;
      // A plain image turned about its own Z (the canvas lays out unturned) is drawn turned.
      const Quaternion q = go.transform().localRotation();
      const float turn = 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
      if (p.image->sprite.empty() && std::fabs(turn) > 0.01f && p.image->fillAmount >= 1) {
        SetClip(clip);
        const float a = c.a * alpha;
        if (a > 0.002f)
          painter_.TurnedFill(SDL_FRect{r.x, r.y, r.w, r.h}, -turn,
                              SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(a)});
      } else if (p.image->sprite.empty()) {
        if (p.image->fillAmount >= 1) {
          SetClip(clip);
          FillRect(r, c, alpha);
        } else {
          SetClip(clip);
          FillRect(Rect{r.x, r.y, r.w * std::clamp(p.image->fillAmount, 0.0f, 1.0f), r.h}, c,
                   alpha);
        }
      } else {
        DrawSprite(sprites_->Get(p.image->sprite), r, c, alpha, p.image->fillAmount,
                   p.image->preserveAspect, clip);
      }
    }
    if (p.field && p.field->enabled()) DrawInputField(*p.field, r, ZoomOf(frame, r), alpha, clip);
    if (p.text && p.text->enabled() && !p.text->text.empty()) {
      // An input field's placeholder only shows while the field is empty.
      const InputField* owner = parentField;
      const bool hiddenPlaceholder = owner && go.name() == "Placeholder" && !owner->text.empty();
      if (!hiddenPlaceholder)
        DrawText(p.text->text, p.text->fontSize, p.text->color, AlignOf(p.text->alignment),
                 p.text->wrap, r, ZoomOf(frame, r), alpha, clip);
    }
  }

  Transform& t = go.transform();
  const size_t n = t.childCount();
  for (size_t i = 0; i < n; ++i) {
    GameObject& child = t.GetChild(i).gameObject();
    if (p.field && child.name() == "Text") continue;  // the field draws its own text
    DrawNode(child, alpha, clip, frame, p.firstField);
  }
}

void UiRenderer::SetClip(const Clip& c) {
  if (c.x0 == current_.x0 && c.y0 == current_.y0 && c.x1 == current_.x1 && c.y1 == current_.y1)
    return;
  current_ = c;
  // Rounding outwards keeps partly covered edge pixels: 10.4 to 20.2 becomes 10 to 21. An inverted
  // clip becomes a size of zero, not a negative one.
  const int x0 = static_cast<int>(std::floor(c.x0)), y0 = static_cast<int>(std::floor(c.y0));
  const int x1 = static_cast<int>(std::ceil(c.x1)), y1 = static_cast<int>(std::ceil(c.y1));
  const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  painter_.Clip(&r);
}

void UiRenderer::FillRect(const Rect& r, Color c, float alpha) {
  const float a = c.a * alpha;
  if (a <= 0.002f) return;
  painter_.Fill(SDL_FRect{r.x, r.y, r.w, r.h},
                SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(a)});
}

void UiRenderer::DrawSprite(const SpriteTexture& s, const Rect& rect, Color c, float alpha,
                            float fill, bool preserveAspect, const Clip& clip) {
  const float a = c.a * alpha;
  if (!s.texture || a <= 0.002f) return;
  Rect r = rect;
  if (preserveAspect && s.w > 0 && s.h > 0) {
    // The smaller ratio fits both sides: a 100x50 sprite in a 60x60 rect gets k 0.6, so it is
    // drawn 60x30, 15 pixels down.
    const float k = std::min(r.w / s.w, r.h / s.h);
    const float w = s.w * k, h = s.h * k;
    r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
  }
  Clip cl = clip;
  // A partial fill cuts the sprite through the clip instead of narrowing its rect, so the picture
  // is revealed from the left and not squeezed. It is measured on the rect after the aspect fit.
  if (fill < 1) cl = cl.Intersect(Rect{r.x, r.y, r.w * std::clamp(fill, 0.0f, 1.0f), r.h});
  if (cl.Empty()) return;
  SetClip(cl);
  // Corners keep their shape at the canvas scale; edges and middle stretch.
  DrawSpriteRect(painter_, s, SDL_FRect{r.x, r.y, r.w, r.h}, s.border * scale_ * 1.5f,
                 SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(a)});
}

void UiRenderer::DrawText(std::string_view s, int fontSize, Color c, TextAlign align, bool wrap,
                          const Rect& r, float zoom, float alpha, const Clip& clip) {
  const float a = c.a * alpha;
  if (a <= 0.002f || fontSize <= 0 || zoom <= 0.001f) return;
  // Laid out at the rect's own size and drawn scaled by the ancestors' scale: a panel
  // that pops in with a scale tween re-renders nothing while it grows.
  const Clip cl = clip.Intersect(r);
  if (cl.Empty()) return;
  const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale_)));
  // A line too long for the box ends in an ellipsis (the box's width at rest).
  const int boxPx = std::max(1, static_cast<int>(std::lround(r.w / zoom)));
  const int boxH = std::max(1, static_cast<int>(std::lround(r.h / zoom)));
  const TextTexture& t =
      text_->Get(s, px, wrap ? boxPx : 0, align, TextFit{boxPx, false, boxH}, NextTextSlot());
  if (!t.texture) return;
  SetClip(cl);
  const float w = t.w * zoom, h = t.h * zoom;
  float x = r.x;
  if (align == TextAlign::Center) x = r.x + (r.w - w) / 2;
  if (align == TextAlign::Right) x = r.x + r.w - w;
  const float y = r.y + (r.h - h) / 2;
  // At rest, whole pixels keep the glyphs sharp.
  const bool rest = std::fabs(zoom - 1) < 1e-3f;
  const SDL_FRect dst{rest ? std::round(x) : x, rest ? std::round(y) : y, rest ? std::round(w) : w,
                      rest ? std::round(h) : h};
  painter_.Copy(t.texture, nullptr, dst,
                SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(a)});
}

void UiRenderer::DrawSlider(const Slider& s, const Rect& r, Color fill, float alpha,
                            const Clip& clip) {
  SetClip(clip);
  const bool live = s.IsInteractable();
  // A slider that can't be moved is drawn as a progress bar, with no knob and a thicker track: at
  // 40 pixels tall the track is 28 instead of 12.8.
  const float knob = live ? std::min(r.h, r.w) * 0.9f : 0.0f;
  const float trackH = std::max(2.0f, r.h * (live ? 0.32f : 0.7f));
  // The handle's centre travels the whole rect (it overhangs the ends by half its size).
  const Rect track{r.x, r.y + (r.h - trackH) / 2, r.w, trackH};
  DrawPill(track, kSliderTrack, alpha, clip);
  const float v = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
  Color f = fill;
  if (!live) f.a *= s.interactable ? 1.0f : 0.85f;
  // The fill is at least as wide as the track is tall, so its round ends keep their shape at small
  // values; at zero it is left out.
  if (v > 0)
    DrawPill(Rect{track.x, track.y, std::max(track.h, track.w * v), track.h}, f, alpha, clip);
  if (live) {
    // This is the inverse of SliderValueAt, which keeps the knob under the dragging finger;
    // changing the travel here means changing it there too.
    const float cx = track.x + track.w * v, cy = r.y + r.h / 2;
    const Color tint = Tint(s);
    // The shadow goes first, shifted 1 pixel right and 3 down, so the knob covers most of it.
    DrawSprite(sprites_->Get("circle"), Rect{cx - knob / 2 + 1, cy - knob / 2 + 3, knob, knob},
               Color{0, 0, 0, 0.22f}, alpha, 1, false, clip);
    DrawSprite(sprites_->Get("knob"), Rect{cx - knob / 2, cy - knob / 2, knob, knob}, tint, alpha,
               1, false, clip);
  }
}

void UiRenderer::DrawPill(const Rect& r, Color c, float alpha, const Clip& clip) {
  const SpriteTexture& disc = sprites_->Get("circle");
  const float a = c.a * alpha;
  if (!disc.texture || a <= 0.002f || r.w <= 0 || r.h <= 0) return;
  SetClip(clip);
  // Two half discs and the rect between them: no overlap, so translucent pills blend once.
  const float rad = std::min(r.h, r.w) / 2;
  const SDL_Color mod{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(a)};
  // With an odd width the right half takes the extra column: 65 splits into 32 and 33.
  const int half = disc.w / 2;
  const SDL_Rect left{0, 0, half, disc.h}, right{half, 0, disc.w - half, disc.h};
  const SDL_FRect l{r.x, r.y, rad, r.h}, rr{r.x + r.w - rad, r.y, rad, r.h};
  painter_.Copy(disc.texture, &left, l, mod);
  painter_.Copy(disc.texture, &right, rr, mod);
  // A 100x20 pill has a radius of 10, leaving 80 pixels between the halves; a square one has no
  // middle.
  if (r.w > 2 * rad) FillRect(Rect{r.x + rad, r.y, r.w - 2 * rad, r.h}, c, alpha);
}

void UiRenderer::DrawInputField(const InputField& f, const Rect& r, float zoom, float alpha,
                                const Clip& clip) {
  const float pad = std::max(4.0f, r.h * 0.22f);
  if (f.isFocused) {
    const Rect border{r.x - 2, r.y - 2, r.w + 4, r.h + 4};
    DrawSprite(sprites_->Get("rounded"), border, kFieldFocus, alpha * 0.9f, 1, false, clip);
    DrawSprite(sprites_->Get("rounded"), r, Color{1, 1, 1, 1}, alpha, 1, false, clip);
    focusedRect_ = r;
  } else if (!f.gameObject().GetComponent<Image>()) {
    DrawSprite(sprites_->Get("rounded"), Rect{r.x - 1, r.y - 1, r.w + 2, r.h + 2}, kFieldBorder,
               alpha, 1, false, clip);
    DrawSprite(sprites_->Get("rounded"), r, Color{1, 1, 1, 1}, alpha, 1, false, clip);
  }
  if (zoom <= 0.001f) return;
  const int fontCanvas = std::max(8, static_cast<int>(r.h / zoom / scale_ * 0.42f + 0.5f));
  const int px = std::max(1, static_cast<int>(std::lround(fontCanvas * scale_)));
  const Rect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
  const Clip cl = clip.Intersect(inner);
  if (cl.Empty()) return;
  float x = inner.x;
  // Too long for the field: the end shows (the caret is there), after an ellipsis.
  const TextFit fit{std::max(1, static_cast<int>(inner.w / zoom)), true};
  if (!f.text.empty()) {
    const TextTexture& t = text_->Get(f.text, px, 0, TextAlign::Left, fit, NextTextSlot());
    if (t.texture) {
      const float tw = t.w * zoom, th = t.h * zoom;
      // Long texts scroll left so the end (where the caret is) stays in view.
      if (tw > inner.w) x = inner.x + inner.w - tw - (f.isFocused ? 4 : 0);
      SetClip(cl);
      const SDL_FRect dst{std::round(x), std::round(r.y + (r.h - th) / 2), tw, th};
      painter_.Copy(t.texture, nullptr, dst,
                    SDL_Color{ToByte(kFieldText.r), ToByte(kFieldText.g), ToByte(kFieldText.b),
                              ToByte(alpha)});
      x += tw;
    }
  }
  if (!f.isFocused) return;
  if (!pointer_->composition.empty()) {
    const TextTexture& t =
        text_->Get(pointer_->composition, px, 0, TextAlign::Left, fit, NextTextSlot());
    if (t.texture) {
      SetClip(cl);
      const float tw = t.w * zoom, th = t.h * zoom;
      const float ty = std::round(r.y + (r.h - th) / 2);
      const SDL_FRect dst{std::round(x), ty, tw, th};
      painter_.Copy(t.texture, nullptr, dst, SDL_Color{90, 90, 110, ToByte(alpha)});
      FillRect(Rect{x, ty + th - 2, tw, 2}, Color{0.35f, 0.35f, 0.43f, 1}, alpha);
      x += tw;
    }
  }
  // The caret blinks at half a second.
  if (std::fmod(pointer_->time, 1.0f) < 0.5f) {
    SetClip(clip);
    const float h = px * 1.15f * zoom;
    FillRect(Rect{std::round(x) + 1, r.y + (r.h - h) / 2, std::max(2.0f, scale_ * 3), h},
             kFieldFocus, alpha);
  }
}

}  // namespace vz::front
