// UI control model on a canvas 1080 wide and 1920 (9:16) to 2520 (9:21) high, the screen's
// own shape within that range (1920 unless a window sets it). Layout follows the phone
// engine's RectTransform (anchors, pivot, size, anchored position = localPosition x/y, y up);
// CanvasRect() gives canvas coordinates (origin top-left, y down). The canvas maps onto the
// screen scaled to fit and centred: a centred column on wider screens, bands on taller ones.
// front/ draws this model.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace vz {

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;     // the reference height (9:16) and the default
constexpr float kCanvasMaxHeight = 2520.0f;  // 9:21

// Root of a UI tree: its rect is the whole reference canvas. Higher sortingOrder draws
// on top and is hit first.
class Canvas : public Component {
 public:
  VZ_COMPONENT(Canvas)
  int sortingOrder = 0;
};

class RectTransform : public Component {
 public:
  VZ_COMPONENT(RectTransform)
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition() const;     // == transform().localPosition x, y
  void SetAnchoredPosition(Vector2 p);  // sets localPosition x, y
  // Rect in canvas coordinates, local scales of the UI ancestors applied about their
  // pivots (rotation ignored). Objects without a RectTransform pass their parent's frame.
  Rect CanvasRect() const;
  Vector2 RectSize() const;                                 // unscaled width/height
  void CanvasRectAndSize(Rect& rect, Vector2& size) const;  // both from one climb
};

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

class Text : public Component {
 public:
  VZ_COMPONENT(Text)
  enum Align { Left, Center, Right };
  std::string text;
  int fontSize = 40;
  Color color{0.2f, 0.2f, 0.2f, 1};
  Align alignment = Center;
  bool wrap = true;
  bool raycastTarget = false;  // texts do not swallow taps here
};

class Image : public Component {
 public:
  VZ_COMPONENT(Image)
  std::string sprite;  // sprite id (data/sprites), empty: plain colour
  Color color;
  float fillAmount = 1;  // horizontal fill from the left, 0..1
  bool preserveAspect = false;
  bool raycastTarget = true;  // blocks taps to what lies below
};

// Controls that can be interactable; their tint follows ColorBlock.
class Selectable : public Component {
 public:
  bool interactable = true;
  ColorBlock colors;
  bool selected = false;
  // interactable, active and enabled, and every CanvasGroup above allows interaction.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }  // a finger is down on it
  Color CurrentColor() const;                // disabled, pressed, selected, or normal

 private:
  friend struct detail::World;
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  VZ_COMPONENT(Button)
  void AddListener(std::function<void()> fn);                 // runs at every tap
  void RemoveAllListeners();                                  // drops every listener
  size_t listenerCount() const { return listeners_.size(); }  // listeners added
  // A tap: runs the listeners (each in its own catch) when IsInteractable().
  void Click();
  // Runs the listeners regardless of state (onClick.Invoke()).
  void Invoke();

 private:
  std::vector<std::function<void()>> listeners_;
};

class Slider : public Selectable {
 public:
  VZ_COMPONENT(Slider)
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value() const { return value_; }  // the current value
  void SetValue(float v);               // clamped (rounded when wholeNumbers); listeners on change
  void SetValueWithoutNotify(float v);  // as SetValue, no listeners
  float normalizedValue() const;        // the value as 0..1 of its range
  void AddListener(std::function<void(float)> fn);  // runs at every change
  void RemoveAllListeners();                        // drops every listener

 private:
  float Constrain(float v) const;
  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

// Scroll view. The normalised positions are the model (0..1; vertical 1 = top); each
// LateUpdate places `content` inside `viewport` to match them. Drags on the viewport scroll.
class ScrollRect : public Component {
 public:
  VZ_COMPONENT(ScrollRect)
  float horizontalNormalizedPosition = 0;
  float verticalNormalizedPosition = 1;
  bool horizontal = true;
  bool vertical = true;
  Ref<GameObject> content;
  Ref<GameObject> viewport;  // empty: this object
  // Laid out as soon as it shows, so its first frame (and a tap in it) sees the content in place.
  void OnEnable() override { LateUpdate(); }
  void LateUpdate() override;
  // Moves by a screen-space drag delta (pixels); used by the runtime's input handling.
  void ScrollBy(Vector2 screenDelta);
};

class InputField : public Selectable {
 public:
  VZ_COMPONENT(InputField)
  std::string text;
  // In characters as a reader counts them (an accent, a skin tone or a joined emoji belongs to
  // the character before it), never cutting inside one; 0: none. Applied by SetText, which the
  // window's typing and the script driver's `type` both go through.
  int characterLimit = 0;
  bool isFocused = false;
  void SetText(std::string t);  // cut to the limit; onValueChanged when it changed
  // Runs at every change of text.
  void AddListener(std::function<void(const std::string&)> onValueChanged);
  // Runs when the edit ends.
  void AddEndEditListener(std::function<void(const std::string&)> onEndEdit);
  void RemoveAllListeners();  // drops both kinds
  void EndEdit();             // unfocuses and runs onEndEdit

 private:
  std::vector<std::function<void(const std::string&)>> changed_;
  std::vector<std::function<void(const std::string&)>> endEdit_;
};

// `text` cut after `limit` characters as InputField counts them (0: not cut).
std::string CutToCharacters(std::string text, int limit);

// Alpha multiplies into every graphic below; interactable=false disables the controls
// below (taps on them are still swallowed); blocksRaycasts=false lets taps through.
class CanvasGroup : public Component {
 public:
  VZ_COMPONENT(CanvasGroup)
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

namespace UI {
// The canvas height that matches a screen's width: the screen's shape clamped to 9:16..9:21
// (a wider screen gets a 9:16 column, a taller one 9:21 and bands; an empty one 9:16).
float CanvasHeightFor(Vector2 screen);
// The current runtime's canvas height (kCanvasHeight without a runtime); Set clamps it into
// kCanvasHeight..kCanvasMaxHeight. Windows follow their screen; headless runs keep 1920.
float CanvasHeight();
void SetCanvasHeight(float height);  // clamped; see CanvasHeight
// The canvas size: 1080 by the current canvas height.
inline Vector2 ReferenceSize() {
  return {kCanvasWidth, CanvasHeight()};
}
// The topmost active, interactable button under a screen point. The topmost tap target
// wins (later in hierarchy order, higher canvas sortingOrder); when it is not inside a
// button, or that button is not interactable, the answer is nullptr.
Button* ButtonAt(Vector2 screenPoint);
Selectable* SelectableAt(Vector2 screenPoint);   // as ButtonAt, any control
ScrollRect* ScrollRectAt(Vector2 screenPoint);   // innermost scroll view under the point
Rect ScreenRect(const RectTransform& rt);        // canvas rect in screen pixels
Rect CanvasToScreen(Rect canvasRect);            // canvas rect to screen pixels
Vector2 CanvasToScreen(Vector2 canvasPoint);     // canvas point to screen pixels
Vector2 ScreenToCanvas(Vector2 screenPoint);     // screen pixels to a canvas point
float CanvasScale();                             // screen pixels per canvas unit
float EffectiveAlpha(const GameObject&);         // product of the CanvasGroup alphas above
bool GroupsAllowInteraction(const GameObject&);  // no CanvasGroup above forbids it
int SortingOrderOf(const GameObject&);           // nearest Canvas above (0 when none)

// For drawing a whole tree from the top down: each object's frame made from its parent's
// (the same arithmetic as ScreenRect, without walking up from every object again).
struct LayoutFrame {
  Vector2 origin;
  Vector2 scale{1, 1};
  Rect local;
};
LayoutFrame CanvasLayoutFrame();  // the frame of an object holding a Canvas
// The frame of `g`, whose first RectTransform is `rt`, inside its parent's `parent`.
LayoutFrame ChildLayoutFrame(const GameObject& g, const RectTransform& rt,
                             const LayoutFrame& parent);
Rect LayoutScreenRect(const LayoutFrame& f);  // ScreenRect of the object with this frame
// False only when neither `g` nor anything below it holds a RectTransform, as the current
// hierarchy snapshot tells; true whenever the snapshot is out of date.
bool MayHoldUi(const GameObject& g);
}  // namespace UI

}  // namespace vz
